#!/usr/bin/env python3
"""Prints the cells of the first sheet of an .ods file as JSON rows of [type, text] pairs,
and checks them against what the CSV export of csv_export_driver wrote."""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}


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
            cells += [[kind, cell_text(cell), value]] * min(repeat, 8)
        while cells and cells[-1] == ["", "", ""]:
            cells.pop()
        repeat = int(row.get(q("table", "number-rows-repeated"), "1"))
        rows += [cells] * min(repeat, 2)
    while rows and not rows[-1]:
        rows.pop()
    return rows


def main():
    rows = read_rows(sys.argv[1])
    for row in rows:
        print(json.dumps(row, ensure_ascii=False))
    failures = []

    def expect(condition, what):
        if not condition:
            failures.append(what)

    def column(row, index):
        return rows[row][index] if row < len(rows) and index < len(rows[row]) else ["", "", ""]

    expect([c[1] for c in rows[0]] == ["Libellé", "Temps", "Écart", "Temps (s)", "Écart (s)"],
           "header row")
    labels = ["Départ; 1er tour", 'Il a dit "vite"', "a\tb", "deux\nlignes",
              "Élan à l'arrivée", "-" * 38, ""]
    for i, label in enumerate(labels, start=1):
        expect(column(i, 0)[1] == label, "label of row %d whole: %r" % (i, label))
    # Seconds columns: numbers, with the value the time stands for.
    numbers = {(1, 3): 5.67, (2, 3): 62.03, (2, 4): 56.36, (3, 3): 43200.0, (3, 4): 43137.97,
               (4, 3): 4445999.99, (4, 4): 4402799.99, (5, 3): -0.3}
    for (row, col), value in numbers.items():
        kind, _, stored = column(row, col)
        expect(kind == "float" and stored and abs(float(stored) - value) < 1e-9,
               "row %d column %d is the number %s, not %r" % (row, col, value, column(row, col)))
    for row, col in [(1, 4), (5, 4), (6, 3), (6, 4), (7, 3), (7, 4)]:
        expect(column(row, col)[1] == "", "row %d column %d empty" % (row, col))
    # The times as shown stay texts a person reads, never turned into clock values.
    expect(column(2, 2)[1] == "+  0:00:56:36", "difference cell as shown")
    if failures:
        print("FAILED:", *failures, sep="\n  ", file=sys.stderr)
        return 1
    print("all cells as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
