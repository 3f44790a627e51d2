/*
 * Checks the printing of the list at three depths: the drawing calls it makes, the ink it leaves
 * on a picture of each sheet, and the PDF that comes out of the print command.
 * Module_impression::printList draws through the PrinterGraphics interface, so the same layout
 * code runs against RecordingGraphics, which keeps the calls as data, and against PainterGraphics,
 * which paints them. The command tests replace the printer choice with a provider and answer the
 * comment prompt from a callback set beforehand. The provider and the current comment are global,
 * so each of those tests clears the provider before it ends.
 */
#include "core/row_list_model.h"
#include "dialogs/fenetre_answer.h"
#include "documents/document_dialogs.h"
#include "documents/printing.h"
#include "run_fixture.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <utility>

namespace V = Variables_globales;

namespace {

// Records what the printing draws, page by page.
class RecordingGraphics : public PrinterGraphics {
public:
    // One drawing call. For a text, y is the baseline and the sizes are 0; for a rectangle or a
    // block, y is the top edge. A block's height is the most it may take, not what its text fills.
    struct Call {
        QString kind; // "text", "rect" or "block"
        int x, y, width, height;
        QString text;
        // Gives a call as one readable line, such as "rect 20,45 567x130", so that expected pages
        // can be written as lists of strings.
        QString toString() const {
            if (kind == u"text")
                return QStringLiteral("text %1,%2 %3").arg(x).arg(y).arg(text);
            if (kind == u"rect")
                return QStringLiteral("rect %1,%2 %3x%4").arg(x).arg(y).arg(width).arg(height);
            return QStringLiteral("block %1,%2 %3x%4 %5")
                .arg(x)
                .arg(y)
                .arg(width)
                .arg(height)
                .arg(text);
        }
    };

    // The first page exists from the start, so the drawing methods can use pages.last() at once
    // and the size of the list is the number of pages.
    RecordingGraphics(int lineHeight, int descent) : m_lineHeight(lineHeight), m_descent(descent) {
        pages.append(QList<Call>());
    }
    // The line height and descent are the ones given to the constructor, so the recorded layout
    // does not depend on the fonts of the machine.
    int textHeight() const override { return m_lineHeight; }
    int textDescent() const override { return m_descent; }
    void drawText(int x, int y, const QString& text) override {
        pages.last().append({QStringLiteral("text"), x, y, 0, 0, text});
    }
    void drawRect(int x, int y, int w, int h) override {
        pages.last().append({QStringLiteral("rect"), x, y, w, h, QString()});
    }
    // The text is kept whole, neither wrapped nor clipped, and the font is not recorded; what is
    // really visible in the box is checked on the pictures.
    void drawTextBlock(int x, int y, int w, int maxH, const QString& text, const QFont&) override {
        pages.last().append({QStringLiteral("block"), x, y, w, maxH, text});
    }
    void nextPage() override { pages.append(QList<Call>()); }

    // Pages are counted from 0 here, while the printed numbers start at 1.
    QStringList callsOn(int page) const {
        QStringList calls;
        for (const Call& call : pages[page])
            calls << call.toString();
        return calls;
    }
    // The rows drawn on a page: the texts drawn at the first cell's x, "Commentaire:" aside.
    QList<Call> rowsOn(int page, int firstCellX) const {
        // Picking one column gives each row once, since its other cells stand further right. The
        // label has to be left out by its text because it can share that x, as at 20,40 on the
        // empty list.
        QList<Call> rows;
        for (const Call& call : pages[page])
            if (call.kind == u"text" && call.x == firstCellX &&
                call.text != QStringLiteral("Commentaire:"))
                rows << call;
        return rows;
    }
    QList<QList<Call>> pages;

private:
    int m_lineHeight;
    int m_descent;
};

// A Letter sheet that the printer prints to its edges: the layout fits it as it is.
const PageGeometry fullLetter{0, 0, 612, 792, 612, 792};

// Numbers the first cells r0, r1 and so on, so that order, gaps and repeats can be seen in the
// output. The second cell wraps at 60: row 61 gets "0:00:01:00".
void fill(RowListModel& rows, int count) {
    for (int i = 0; i < count; ++i) {
        const int row = rows.addRow(QStringLiteral("r%1").arg(i));
        rows.setCell(row, 1, QStringLiteral("0:00:%1:00").arg(i % 60, 2, 10, QChar(u'0')));
        rows.setCell(row, 2, QStringLiteral("+  0:00:01:00"));
    }
}

// Counts the page objects by their type entry. The [^s] keeps out the "/Pages" entries, which
// belong to the page tree. Latin-1 turns each byte into one character, so binary parts of the file
// do not disturb the search. A file that cannot be opened gives -1, which no page count equals.
int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(file.readAll());
    int pages = 0;
    auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(pdf);
    while (it.hasNext()) {
        it.next();
        ++pages;
    }
    return pages;
}

// The page layout of the default printer for a paper, with its default margins.
QPageLayout defaultLayout(QPageSize::PageSizeId paper) {
    QPrinter printer;
    printer.setPageSize(QPageSize(paper));
    return printer.pageLayout();
}

// The margins are in points and are taken as given, since the layout has no minimum margins to
// hold them to.
QPageLayout layoutWithMargins(QPageSize::PageSizeId paper, const QMarginsF& margins) {
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait, margins, QPageLayout::Point);
}

// The printed pages as pictures of the whole sheet, one pixel a point, drawn the way the
// printer draws: through PainterGraphics, from the printable area's top-left corner.
struct PrintedSheets {
    QList<QImage> pages;
    QRect printable; // in pixels of the sheet
};

// Paints the list on one image after another, each a full sheet with its margins, so that ink
// outside the printable area remains visible and can be counted.
PrintedSheets printToPictures(const QPageLayout& layout, const QString& comment,
                              const RowListModel& rows) {
    PrintedSheets sheets;
    sheets.printable = layout.paintRectPoints();
    const QSize paper = layout.fullRectPoints().size();
    const auto addSheet = [&sheets, paper] {
        QImage sheet(paper, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        // 72 dots per inch come to 2835 dots per metre once rounded, so a font sized in points is
        // drawn at one pixel a point.
        const int dotsPerMeter = qRound(72 / 0.0254);
        sheet.setDotsPerMeterX(dotsPerMeter);
        sheet.setDotsPerMeterY(dotsPerMeter);
        sheets.pages.append(sheet);
    };
    addSheet();
    QPainter painter(&sheets.pages.last());
    painter.translate(sheets.printable.topLeft());
    // Starts the next sheet. The painter must leave the current image before addSheet, because
    // appending may move the images in memory. Beginning on the new one resets the painter, so the
    // shift to the printable corner and the font have to be set again.
    PainterGraphics graphics(painter, [&] {
        const QFont font = painter.font();
        painter.end();
        addSheet();
        painter.begin(&sheets.pages.last());
        painter.translate(sheets.printable.topLeft());
        painter.setFont(font);
    });
    Module_impression::printList(pageGeometry(layout), comment, rows, graphics);
    // The painter has to let go of the last image before the sheets are handed over.
    painter.end();
    return sheets;
}

// Anything short of pure white counts, so the pale edge of a smoothed letter is ink too.
bool isInk(QRgb pixel) {
    return qGray(pixel) < 255;
}

// The area is first cut to the image, so callers may pass one that reaches beyond the sheet; an
// area wholly outside gives 0. QRect's bottom and right are part of the rectangle, hence the <= in
// the loops.
int inkIn(const QImage& image, const QRect& area) {
    int ink = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += isInk(image.pixel(x, y));
    return ink;
}

// The ink bands of a region: runs of rows with ink, top and bottom rows included.
QList<QPair<int, int>> inkBands(const QImage& image, const QRect& area) {
    QList<QPair<int, int>> bands;
    int top = -1;
    // The loop goes one row past the area, where ink is taken as false, so a band that touches the
    // bottom is closed as well. Ink on rows 12 to 14 gives the pair 12, 14.
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        const bool ink = y <= area.bottom() && inkIn(image, QRect(area.left(), y, area.width(), 1));
        if (ink && top < 0)
            top = y;
        if (!ink && top >= 0) {
            bands.append({top, y - 1});
            top = -1;
        }
    }
    return bands;
}

// The comment box as drawn: its outline is the only long solid line at the top of the first
// page.
QRect findCommentBox(const QImage& page) {
    // A row belongs to the outline when more than half of the sheet's width is dark, which the
    // gaps between letters keep a line of text from reaching. Exactly two such rows are expected,
    // the top and bottom edges; any other number gives an invalid rectangle, on which the caller
    // fails.
    QList<int> edgeRows;
    for (int y = 0; y < page.height() / 3; ++y) {
        int dark = 0;
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
        if (dark > page.width() / 2)
            edgeRows << y;
    }
    if (edgeRows.size() != 2)
        return QRect();
    // The sides are sought only between the two edge rows, and nine tenths of that height must be
    // dark, so a tall letter is not taken for a side.
    QList<int> edgeColumns;
    for (int x = 0; x < page.width(); ++x) {
        int dark = 0;
        for (int y = edgeRows[0]; y <= edgeRows[1]; ++y)
            dark += qGray(page.pixel(x, y)) < 128;
        if (dark > (edgeRows[1] - edgeRows[0]) * 9 / 10)
            edgeColumns << x;
    }
    if (edgeColumns.size() != 2)
        return QRect();
    return QRect(QPoint(edgeColumns[0], edgeRows[0]), QPoint(edgeColumns[1], edgeRows[1]));
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void emptyListPrintsTheBoxAndPageOne();
    void pageBreaks_data();
    void pageBreaks();
    void layoutStaysInsideThePrintableArea_data();
    void layoutStaysInsideThePrintableArea();
    void printedSheetsHaveNoInkOutsideThePrintableArea_data();
    void printedSheetsHaveNoInkOutsideThePrintableArea();
    void commentShowsOnlyWholeLinesInsideItsBox_data();
    void commentShowsOnlyWholeLinesInsideItsBox();
    void geometryIsWhereThePrinterPaints();
    void printsToPdfThroughTheCommand();
    void cancellingPrintsNothing();
};

// An empty list still makes one page. The order of its calls, label, box, comment, then page
// number, is relied on further down, where the box and the comment are taken by index and the
// number as the last call.
void PrintingTest::emptyListPrintsTheBoxAndPageOne() {
    RowListModel rows;
    RecordingGraphics g(15, 4);
    Module_impression::printList(fullLetter, QStringLiteral("Course du dimanche"), rows, g);
    QCOMPARE(g.pages.size(), 1);
    QCOMPARE(g.callsOn(0), (QStringList{"text 20,40 Commentaire:", "rect 20,45 567x130",
                                        "block 23,47 540x135 Course du dimanche",
                                        "text 276,762 VekDuvida, page1"}));
}

void PrintingTest::pageBreaks_data() {
    // Lines 15 points high on a Letter sheet printed to its edges: rows from 200 on the first
    // page, from 30 on the others; a page breaks once a row brings the next line to 742 or below.
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::newRow("one row") << 1 << QList<int>{1};
    // The 36th row brings the next line to 200 + 36 * 15 = 740, still above 742, so a 37th is
    // drawn there. The next line is then at 755, but the page breaks only if another row follows.
    QTest::newRow("the last row crosses the foot: no new page") << 37 << QList<int>{37};
    QTest::newRow("one more row starts page 2") << 38 << QList<int>{37, 1};
    // On page 2 the 48th row stands at 30 + 47 * 15 = 735 and brings the next line to 750; with
    // the 37 rows of page 1 that makes 85.
    QTest::newRow("page 2 full to its last row") << 85 << QList<int>{37, 48};
    QTest::newRow("three pages") << 86 << QList<int>{37, 48, 1};
}

void PrintingTest::pageBreaks() {
    QFETCH(int, rowCount);
    QFETCH(QList<int>, rowsPerPage);
    RowListModel rows;
    fill(rows, rowCount);
    RecordingGraphics g(15, 4);
    Module_impression::printList(fullLetter, QString(), rows, g);
    // Checked before the loop, which indexes rowsPerPage by page.
    QCOMPARE(g.pages.size(), rowsPerPage.size());
    int first = 0;
    for (int page = 0; page < g.pages.size(); ++page) {
        const QList<RecordingGraphics::Call> drawn = g.rowsOn(page, 20);
        // This also makes sure that a row is there before first() is called below.
        QCOMPARE(drawn.size(), rowsPerPage[page]);
        QCOMPARE(drawn.first().text, QStringLiteral("r%1").arg(first));
        // Rows start at T + 200 on the first page and T + 30 on the others.
        const int top = page == 0 ? 200 : 30;
        QCOMPARE(drawn.first().y, top);
        first += rowsPerPage[page];
        const bool last = page == g.pages.size() - 1;
        // The last page has its number at the foot, 762; a full page has it 20 points below the
        // line that would come next: 200 + 15 * 37 + 20 = 775 on the first page, 770 on the
        // second.
        const int numberY = last ? 762 : top + 15 * rowsPerPage[page] + 20;
        QCOMPARE(g.pages[page].last().toString(),
                 QStringLiteral("text 276,%1 VekDuvida, page%2").arg(numberY).arg(page + 1));
    }
    // The time and difference columns stand at PW - 185 and PW - 105 from the left offset.
    QVERIFY(g.callsOn(0).contains(QStringLiteral("text 427,200 0:00:00:00")));
    QVERIFY(g.callsOn(0).contains(QStringLiteral("text 507,200 +  0:00:01:00")));
}

void PrintingTest::layoutStaysInsideThePrintableArea_data() {
    QTest::addColumn<QPageLayout>("layout");
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("descent");
    // Whether the margins leave room for the label at its place from the paper's corner.
    QTest::addColumn<bool>("labelInPlace");
    QTest::newRow("A4, default margins") << defaultLayout(QPageSize::A4) << 14 << 3 << true;
    QTest::newRow("Letter, default margins") << defaultLayout(QPageSize::Letter) << 14 << 3 << true;
    QTest::newRow("Letter, quarter-inch margins")
        << layoutWithMargins(QPageSize::Letter, QMarginsF(18, 18, 18, 18)) << 15 << 4 << true;
    QTest::newRow("A4, half-inch margins")
        << layoutWithMargins(QPageSize::A4, QMarginsF(36, 36, 36, 36)) << 14 << 3 << false;
    // All four margins differ, so a mix-up of two sides would move something out of place.
    QTest::newRow("Letter, wide uneven margins, tall lines")
        << layoutWithMargins(QPageSize::Letter, QMarginsF(54, 72, 36, 90)) << 17 << 4 << false;
    QTest::newRow("A4, no margins")
        << layoutWithMargins(QPageSize::A4, QMarginsF()) << 14 << 3 << true;
}

void PrintingTest::layoutStaysInsideThePrintableArea() {
    QFETCH(QPageLayout, layout);
    QFETCH(int, lineHeight);
    QFETCH(int, descent);
    QFETCH(bool, labelInPlace);
    const int ascent = lineHeight - descent;
    const PageGeometry page = pageGeometry(layout);
    // Drawing coordinates start at the corner of the printable area, so this rectangle starts at
    // 0,0 and not at the margins.
    const QRect printable(0, 0, page.PW, page.PH);
    RowListModel rows;
    fill(rows, 150);
    RecordingGraphics g(lineHeight, descent);
    Module_impression::printList(page, QStringLiteral("Course du dimanche"), rows, g);
    // With three pages or more there is a first, a middle and a last one, which differ in where
    // rows start and where the number goes.
    QVERIFY(g.pages.size() >= 3);
    if (labelInPlace)
        QCOMPARE(g.callsOn(0).first(),
                 QStringLiteral("text %1,%2 Commentaire:").arg(page.L + 20).arg(page.T + 40));

    for (int p = 0; p < g.pages.size(); ++p) {
        for (const RecordingGraphics::Call& call : g.pages[p]) {
            if (call.kind != u"text")
                continue;
            // The recorder knows no text widths, so the rectangle is one point wide: it checks
            // where a text starts and its full height around the baseline. Whether the text also
            // ends within the area is seen on the pictures.
            const QRect line(call.x, call.y - ascent, 1, ascent + descent);
            QVERIFY2(printable.contains(line), qPrintable(call.toString()));
        }
    }

    // The box, its outline's half-point stroke included, and the comment inside it, 540 wide
    // unless the box is narrower.
    const RecordingGraphics::Call box = g.pages[0][1];
    const RecordingGraphics::Call block = g.pages[0][2];
    QCOMPARE(box.kind, QStringLiteral("rect"));
    QCOMPARE(block.kind, QStringLiteral("block"));
    QVERIFY(printable.adjusted(1, 1, -1, -1).contains(QRect(box.x, box.y, box.width, box.height)));
    // The gap on the left must be kept on the right too. On the full Letter sheet the box runs
    // from 20 to 587 and the comment from 23 to 563, within 587 - 3 = 584.
    const int inset = block.x - box.x;
    QVERIFY(inset > 0 && block.y > box.y);
    QVERIFY(block.x + block.width <= box.x + box.width - inset);
    QVERIFY(block.width == 540 || block.x + block.width == box.x + box.width - inset);

    // Every row once, in order, its cells on one line; every page numbered below its rows.
    QStringList printed;
    // Rows start at the left edge of the box, wherever the margins put it, so the box tells which
    // texts are first cells.
    const int firstCellX = box.x;
    for (int p = 0; p < g.pages.size(); ++p) {
        const QList<RecordingGraphics::Call> pageRows = g.rowsOn(p, firstCellX);
        // Each page must carry a row, so no page is made for the number alone; last() below needs
        // one too.
        QVERIFY(!pageRows.isEmpty());
        for (const RecordingGraphics::Call& row : pageRows)
            printed << row.text;
        const RecordingGraphics::Call number = g.pages[p].last();
        QCOMPARE(number.text, QStringLiteral("VekDuvida, page%1").arg(p + 1));
        // The top of the number's line must not rise above the bottom of the last row, so the two
        // never overlap.
        QVERIFY(number.y - ascent >= pageRows.last().y + descent);
        // The three cells of the last row share one baseline on this page, so a page break has not
        // split them.
        const int cellsOnLastLine = std::count_if(
            g.pages[p].cbegin(), g.pages[p].cend(), [&](const RecordingGraphics::Call& call) {
                return call.kind == u"text" && call.y == pageRows.last().y;
            });
        QCOMPARE(cellsOnLastLine, 3);
    }
    // Comparing the full lists in order shows a row that is lost, repeated or moved at a page
    // break.
    QStringList expected;
    for (int i = 0; i < rows.count(); ++i)
        expected << rows.rowAt(i)[0];
    QCOMPARE(printed, expected);
}

void PrintingTest::printedSheetsHaveNoInkOutsideThePrintableArea_data() {
    QTest::addColumn<QPageLayout>("layout");
    QTest::newRow("A4, default margins") << defaultLayout(QPageSize::A4);
    QTest::newRow("Letter, default margins") << defaultLayout(QPageSize::Letter);
    QTest::newRow("A4, half-inch margins")
        << layoutWithMargins(QPageSize::A4, QMarginsF(36, 36, 36, 36));
    QTest::newRow("Letter, wide uneven margins")
        << layoutWithMargins(QPageSize::Letter, QMarginsF(54, 72, 36, 90));
}

void PrintingTest::printedSheetsHaveNoInkOutsideThePrintableArea() {
    QFETCH(QPageLayout, layout);
    RowListModel rows;
    fill(rows, 150);
    // The text is far longer than the box can show, so any spill from the comment would have a
    // chance to reach the margins.
    const QString comment =
        QStringLiteral("Relais du dimanche matin, quatre équipes de deux ").repeated(20);
    const PrintedSheets sheets = printToPictures(layout, comment, rows);
    QVERIFY(sheets.pages.size() >= 3);
    for (int p = 0; p < sheets.pages.size(); ++p) {
        const QImage& sheet = sheets.pages[p];
        const QRect& area = sheets.printable;
        // A blank sheet would pass all the margin checks below, so each page must first show some
        // ink in its printable area.
        QVERIFY2(inkIn(sheet, area) > 0, qPrintable(QStringLiteral("page %1 is blank").arg(p + 1)));
        // Since bottom() and right() are the last row and column inside the area, the lower and
        // right strips start one further. Their sizes reach one pixel past the sheet, which inkIn
        // cuts off.
        const QList<QRect> outside{
            QRect(0, 0, sheet.width(), area.top()),                                     // above
            QRect(0, area.bottom() + 1, sheet.width(), sheet.height() - area.bottom()), // below
            QRect(0, 0, area.left(), sheet.height()),                                   // left
            QRect(area.right() + 1, 0, sheet.width() - area.right(), sheet.height()),   // right
        };
        for (const QRect& margin : outside)
            QVERIFY2(inkIn(sheet, margin) == 0,
                     qPrintable(QStringLiteral("ink in the margin on page %1").arg(p + 1)));
    }
}

void PrintingTest::commentShowsOnlyWholeLinesInsideItsBox_data() {
    QTest::addColumn<QPageLayout>("layout");
    QTest::addColumn<QString>("comment");
    // Letters without descenders, so lines stand apart as bands of ink of one height.
    QStringList shortLines;
    // Thirty lines are more than the box can hold, so the drawing has to stop at some line.
    for (int i = 1; i <= 30; ++i)
        shortLines << QStringLiteral("Course %1 de la saison").arg(i);
    const QString paragraph = QStringLiteral("Elle a fini la course du dimanche ").repeated(60);
    for (const auto& [name, paper] :
         {std::pair{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}}) {
        QTest::addRow("%s, many short lines", name)
            << defaultLayout(paper) << shortLines.join(u'\n');
        QTest::addRow("%s, one long paragraph", name) << defaultLayout(paper) << paragraph;
    }
    QTest::addRow("A4, half-inch margins, one long paragraph")
        << layoutWithMargins(QPageSize::A4, QMarginsF(36, 36, 36, 36)) << paragraph;
}

// Works on the first page alone, as that is where the box stands; the three rows are there so that
// the list below the box is drawn too.
void PrintingTest::commentShowsOnlyWholeLinesInsideItsBox() {
    QFETCH(QPageLayout, layout);
    QFETCH(QString, comment);
    RowListModel rows;
    fill(rows, 3);
    const QImage sheet = printToPictures(layout, comment, rows).pages.first();
    const QRect box = findCommentBox(sheet);
    QVERIFY(box.isValid());

    // Nothing beside the box: the text wraps inside it.
    QCOMPARE(inkIn(sheet, QRect(0, box.top(), box.left(), box.height())), 0);
    // The strip is wider than what remains of the sheet; inkIn cuts it at the edge.
    QCOMPARE(inkIn(sheet, QRect(box.right() + 1, box.top(), sheet.width(), box.height())), 0);

    // Inside the box, lines of one height, evenly spaced, down to the last whole line.
    const QRect inside = box.adjusted(1, 1, -1, -1);
    const QList<QPair<int, int>> lines = inkBands(sheet, inside);
    // Besides asking for a well-filled box, this makes sure the first two bands exist for the
    // measures that follow.
    QVERIFY(lines.size() >= 5);
    // The difference is one less than the band's height in pixels; the same measure is used for
    // each line below, so only their equality matters.
    const int lineInk = lines.first().second - lines.first().first;
    const int pitch = lines[1].first - lines[0].first;
    for (int i = 1; i < lines.size(); ++i) {
        // A line cut by the edge of the box would give a shorter band than the first. One pixel is
        // allowed because lines may fall between whole pixels.
        QVERIFY2(qAbs(lines[i].second - lines[i].first - lineInk) <= 1,
                 qPrintable(QStringLiteral("line %1 is cut").arg(i + 1)));
        QVERIFY(qAbs(lines[i].first - lines[i - 1].first - pitch) <= 1);
    }
    // The last band is a whole line and the box holds nothing below it: no top of a further
    // line. The box is filled, though: a further line would not have fitted.
    QVERIFY(box.bottom() - lines.last().second < pitch);
    // Nor is any part of a further line drawn just under the box.
    const int belowBox = box.bottom() + 1;
    // The strip is only half a line pitch deep, which is enough to catch the top of a spilled line
    // without reaching the rows of the list printed further down.
    QCOMPARE(inkIn(sheet, QRect(inside.left(), belowBox, inside.width(), pitch / 2)), 0);
}

void PrintingTest::geometryIsWhereThePrinterPaints() {
    // The printer's painter starts at the printable area's corner and counts in points once
    // its resolution is 72 dots per inch.
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    // Set before the painter begins, so that its device pixels are points and can be compared with
    // the geometry.
    printer.setResolution(72);
    const PageGeometry g = defaultPageGeometry();
    QPainter painter(&printer);
    QCOMPARE(painter.window(), QRect(0, 0, g.PW, g.PH));
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    // The paper's corner is measured from the painter's origin, the printable corner, so with
    // margins both values are negative.
    QCOMPARE((paper.topLeft() - printable.topLeft()).toPoint(), QPoint(g.L, g.T));
    QCOMPARE(paper.size().toSize(), QSize(g.W, g.H));
    painter.end();
}

// Runs the whole path from the menu command through the prompt to a file, then compares its number
// of pages with a recorded layout of the same rows.
void PrintingTest::printsToPdfThroughTheCommand() {
    RunFixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    fill(*f.w->ListBox1()->rows(), 200);
    // Takes the place of the printer choice: it points the printer at the file and returns true to
    // let the printing go on. The path is captured by value because the provider is stored outside
    // this function.
    DocumentDialogs::setPrintProvider([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    // Set before the command is called, because the command itself opens the prompt and waits for
    // the answer.
    whenModalShown([](QWidget* modal) {
        auto* prompt = qobject_cast<fenetre_answer*>(modal);
        prompt->EditField1()->setPlainText(QStringLiteral("Imprimé"));
        prompt->PushButton2()->click();
    });
    f.commands->_menfichierImprimer_Action();
    DocumentDialogs::setPrintProvider({});
    QCOMPARE(V::Commentaire_encours, QStringLiteral("Imprimé"));

    // The same layout recorded with the line height of the printer's font gives the pages.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("mesure.pdf")));
    printer.setResolution(72);
    // This painter serves only to measure: line height and descent depend on the device, so they
    // are taken from a printer at the same resolution, and before the painter ends.
    QPainter painter(&printer);
    PainterGraphics measure(painter, printer);
    RecordingGraphics expected(measure.textHeight(), measure.textDescent());
    painter.end();
    // The comment is left empty although the printed one was not, so the comparison relies on the
    // number of pages not depending on it.
    Module_impression::printList(defaultPageGeometry(), QString(), *f.w->ListBox1()->rows(),
                                 expected);
    // The 200 rows must need a page break, or equal counts would say nothing about breaks.
    QVERIFY(expected.pages.size() >= 2);
    QCOMPARE(pdfPages(pdf), int(expected.pages.size()));
}

// Covers two ways out: the prompt is cancelled, then the prompt is accepted and the printer choice
// declined. Both print nothing, but they treat the comment differently.
void PrintingTest::cancellingPrintsNothing() {
    RunFixture f;
    fill(*f.w->ListBox1()->rows(), 3);
    int printers = 0;
    // Counts how often a printer is asked for and always declines. It refers to a local variable,
    // so it must be cleared before the function returns.
    DocumentDialogs::setPrintProvider([&printers](QPrinter&) {
        ++printers;
        return false;
    });
    V::Commentaire_encours = QStringLiteral("avant");
    // Cancelling at the prompt ends the command early: no printer is asked for, and the comment
    // keeps its earlier value.
    whenModalShown(
        [](QWidget* modal) { qobject_cast<fenetre_answer*>(modal)->PushButton1()->click(); });
    f.commands->_menfichierImprimer_Action();
    QCOMPARE(printers, 0);
    QCOMPARE(V::Commentaire_encours, QStringLiteral("avant"));
    // This time the prompt is accepted, so the provider is reached once. The new comment stays
    // even though the printing itself is then declined.
    whenModalShown([](QWidget* modal) {
        auto* prompt = qobject_cast<fenetre_answer*>(modal);
        prompt->EditField1()->setPlainText(QStringLiteral("gardé"));
        prompt->PushButton2()->click();
    });
    f.commands->_menfichierImprimer_Action();
    QCOMPARE(printers, 1);
    QCOMPARE(V::Commentaire_encours, QStringLiteral("gardé"));
    DocumentDialogs::setPrintProvider({});
}

// The tests show widgets and use fonts and printers, so they need the full application object that
// this macro creates.
QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
