#!/usr/bin/env python3
"""Prints the cells of the first sheet of .ods files as JSON rows of [type, text, value, formula]
cells, and checks them against what csv_export_driver wrote: the first file read from its CSV
export, the second from its clipboard HTML table.

    read_ods_cells.py FROM-CSV.ods FROM-HTML.ods"""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}


EMPTY = ["", "", "", ""]

# Labels a spreadsheet would run, as csv_export_driver lists them after its first seven rows.
HOSTILE = ["=1+1", "+1+1", "-1+1", "@SUM(1;1)", '=HYPERLINK("http://example.invalid";"clic")']
# Formulas behind blanks and invisible characters, the driver's rows after "Tour".
BEHIND_BLANKS = 5


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def cell_text(cell):
    # One text:p per line; text:s and text:tab stand for blanks and tabs.
    def inline(element):
        out = element.text or ""
        for child in element:
            if child.tag == q("text", "s"):
                out += " " * int(child.get(q("text", "c"), "1"))
            elif child.tag == q("text", "tab"):
                out += "\t"
            elif child.tag == q("text", "line-break"):
                out += "\n"
            else:
                out += inline(child)
            out += child.tail or ""
        return out
    return "\n".join(inline(p) for p in cell.findall("text:p", NS))


def read_rows(path):
    with zipfile.ZipFile(path) as ods:
        root = ET.fromstring(ods.read("content.xml"))
    table = root.find(".//table:table", NS)
    rows = []
    for row in table.iter(q("table", "table-row")):
        cells = []
        for cell in row:
            if cell.tag not in (q("table", "table-cell"), q("table", "covered-table-cell")):
                continue
            repeat = int(cell.get(q("table", "number-columns-repeated"), "1"))
            kind = cell.get(q("office", "value-type"), "")
            value = cell.get(q("office", "value"), "")
            formula = cell.get(q("table", "formula"), "")
            cells += [[kind, cell_text(cell), value, formula]] * min(repeat, 8)
        while cells and cells[-1] == EMPTY:
            cells.pop()
        repeat = int(row.get(q("table", "number-rows-repeated"), "1"))
        rows += [cells] * min(repeat, 2)
    while rows and not rows[-1]:
        rows.pop()
    return rows


class Checks:
    def __init__(self, name, rows):
        self.name = name
        self.rows = rows
        self.failures = []

    def expect(self, condition, what):
        if not condition:
            self.failures.append("%s: %s" % (self.name, what))

    def cell(self, row, index):
        rows = self.rows
        return rows[row][index] if row < len(rows) and index < len(rows[row]) else EMPTY

    def shown_as_text(self, row, col, text):
        """The cell holds this text, as text, and no formula ran."""
        kind, shown, _, formula = self.cell(row, col)
        self.expect(kind == "string" and shown == text and not formula,
                    "row %d column %d is the text %r, not %r"
                    % (row, col, text, self.cell(row, col)))

    def control_formulas_ran(self, row):
        """The row the driver wrote past the program: bare formulas, which must have run, or
        the checks above could not fail."""
        kind, shown, value, formula = self.cell(row, 0)
        self.expect(formula and kind == "float" and value == "42",
                    "control: a bare =20+22 is run (got %r); are formulas evaluated?"
                    % (self.cell(row, 0),))
        kind, shown, value, formula = self.cell(row, 1)
        self.expect("HYPERLINK" in formula and shown == "clic",
                    "control: a bare =HYPERLINK(...) is run (got %r)" % (self.cell(row, 1),))

    def nothing_ran_before(self, control):
        """No cell of the program's rows was run as a formula, however it was read."""
        for r, row in enumerate(self.rows[:control]):
            for col, (kind, shown, _, formula) in enumerate(row):
                self.expect(not formula, "row %d column %d ran as a formula: %r"
                            % (r, col, row[col]))

    def behind_blanks(self, first):
        """The formulas behind blanks: text showing their formula's characters, never run."""
        for row in range(first, first + BEHIND_BLANKS - 1):
            kind, shown, _, formula = self.cell(row, 0)
            self.expect(kind == "string" and "=1+1" in shown and not formula,
                        "row %d: %r is shown as text" % (row, self.cell(row, 0)))
        for col, text in ((1, "=2+2"), (2, "=3+3")):
            kind, shown, _, formula = self.cell(first + BEHIND_BLANKS - 1, col)
            self.expect(kind == "string" and text in shown and not formula,
                        "row %d column %d: %r is shown as text"
                        % (first + BEHIND_BLANKS - 1, col, self.cell(first + BEHIND_BLANKS - 1, col)))


def check_csv(rows):
    c = Checks("CSV", rows)
    c.expect([x[1] for x in rows[0]] == ["Libellé", "Temps", "Écart", "Temps (s)", "Écart (s)"],
             "header row")
    labels = ["Départ; 1er tour", 'Il a dit "vite"', "a\tb", "deux\nlignes",
              "Élan à l'arrivée", "-" * 38, ""]
    for i, label in enumerate(labels, start=1):
        c.expect(c.cell(i, 0)[1] == label, "label of row %d whole: %r" % (i, label))
    # Seconds columns: numbers, with the value the time stands for.
    numbers = {(1, 3): 5.67, (2, 3): 62.03, (2, 4): 56.36, (3, 3): 43200.0, (3, 4): 43137.97,
               (4, 3): 4445999.99, (4, 4): 4402799.99, (5, 3): -0.3,
               (8, 3): 1.0, (8, 4): 1.0, (9, 3): 2.0, (9, 4): 1.0, (10, 3): -0.3, (11, 3): 3.0,
               (12, 3): 4.0}
    for (row, col), value in numbers.items():
        kind, _, stored, _ = c.cell(row, col)
        c.expect(kind == "float" and stored and abs(float(stored) - value) < 1e-9,
                 "row %d column %d is the number %s, not %r" % (row, col, value, c.cell(row, col)))
    for row, col in [(1, 4), (5, 4), (6, 3), (6, 4), (7, 3), (7, 4), (13, 3), (13, 4)]:
        c.expect(c.cell(row, col)[1] == "", "row %d column %d empty" % (row, col))
    # The times as shown stay texts a person reads, never turned into clock values.
    c.expect(c.cell(2, 2)[1] == "+  0:00:56:36", "difference cell as shown")
    c.shown_as_text(5, 1, "-0:00:00:30")
    c.shown_as_text(10, 1, "-0:00:00:30")
    # Hostile labels: text behind the apostrophe that marks them, never run.
    for i, label in enumerate(HOSTILE, start=8):
        c.shown_as_text(i, 0, "'" + label)
    # Formulas edited into the time columns are no times: marked as text too.
    c.shown_as_text(13, 0, "Tour")
    c.shown_as_text(13, 1, "'=2+2")
    c.shown_as_text(13, 2, "'=3+3")
    c.behind_blanks(14)
    c.nothing_ran_before(14 + BEHIND_BLANKS)
    c.control_formulas_ran(14 + BEHIND_BLANKS)
    return c.failures


def check_csv_trimmed(rows):
    c = Checks("CSV, spaces removed", rows)
    c.behind_blanks(14)
    c.nothing_ran_before(14 + BEHIND_BLANKS)
    c.control_formulas_ran(14 + BEHIND_BLANKS)
    return c.failures


def check_html(rows):
    c = Checks("HTML", rows)
    c.expect(c.cell(0, 0)[1] == "Départ; 1er tour", "first label whole")
    c.shown_as_text(5, 0, "-" * 38)
    for i, label in enumerate(HOSTILE, start=7):
        c.shown_as_text(i, 0, "'" + label)
    c.shown_as_text(12, 1, "'=2+2")
    c.shown_as_text(12, 2, "'=3+3")
    c.behind_blanks(13)
    c.nothing_ran_before(13 + BEHIND_BLANKS)
    c.control_formulas_ran(13 + BEHIND_BLANKS)
    return c.failures


def main():
    failures = []
    for path, check in zip(sys.argv[1:4], (check_csv, check_html, check_csv_trimmed)):
        rows = read_rows(path)
        print(path)
        for row in rows:
            print(json.dumps(row, ensure_ascii=False))
        failures += check(rows)
    if len(sys.argv) != 4:
        failures.append("usage: read_ods_cells.py FROM-CSV.ods FROM-HTML.ods FROM-CSV-TRIMMED.ods")
    if failures:
        print("FAILED:", *failures, sep="\n  ", file=sys.stderr)
        return 1
    print("all cells as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
