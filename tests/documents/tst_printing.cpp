#include "core/row_list_model.h"
#include "dialogs/fenetre_answer.h"
#include "documents/document_dialogs.h"
#include "documents/printing.h"
#include "run_fixture.h"

#include <QFile>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace V = Variables_globales;

namespace {

// Records what the printing draws, page by page.
class RecordingGraphics : public PrinterGraphics {
public:
    explicit RecordingGraphics(int lineHeight) : m_lineHeight(lineHeight) {
        pages.append(QStringList());
    }
    int textHeight() const override { return m_lineHeight; }
    void drawText(int x, int y, const QString& text) override {
        pages.last() << QStringLiteral("text %1,%2 %3").arg(x).arg(y).arg(text);
    }
    void drawRect(int x, int y, int w, int h) override {
        pages.last() << QStringLiteral("rect %1,%2 %3x%4").arg(x).arg(y).arg(w).arg(h);
    }
    void drawTextBlock(int x, int y, int w, int maxH, const QString& text, const QFont&) override {
        pages.last()
            << QStringLiteral("block %1,%2 %3x%4 %5").arg(x).arg(y).arg(w).arg(maxH).arg(text);
    }
    void nextPage() override { pages.append(QStringList()); }
    // The rows drawn on a page: their cell-0 texts.
    QStringList rowsOn(int page) const {
        QStringList rows;
        for (const QString& call : pages[page])
            if (call.startsWith(QStringLiteral("text 2,")) &&
                call != QStringLiteral("text 2,22 Commentaire:"))
                rows << call.section(u' ', 2);
        return rows;
    }
    QList<QStringList> pages;

private:
    int m_lineHeight;
};

// US Letter with quarter-inch margins: the paper's edges are 18 points outside the printable area.
const PageGeometry letter{-18, -18, 576, 792, 612};

void fill(RowListModel& rows, int count) {
    for (int i = 0; i < count; ++i) {
        const int row = rows.addRow(QStringLiteral("r%1").arg(i));
        rows.setCell(row, 1, QStringLiteral("0:00:%1:00").arg(i % 60, 2, 10, QChar(u'0')));
        rows.setCell(row, 2, QStringLiteral("+  0:00:01:00"));
    }
}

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

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void emptyListPrintsTheBoxAndPageOne();
    void pageBreaks_data();
    void pageBreaks();
    void defaultGeometryComesFromThePrinter();
    void printsToPdfThroughTheCommand();
    void cancellingPrintsNothing();
};

void PrintingTest::emptyListPrintsTheBoxAndPageOne() {
    RowListModel rows;
    RecordingGraphics g(15);
    Module_impression::printList(letter, QStringLiteral("Course du dimanche"), rows, g);
    QCOMPARE(g.pages.size(), 1);
    QCOMPARE(g.pages[0], (QStringList{"text 2,22 Commentaire:", "rect 2,27 531x130",
                                      "block 5,29 540x135 Course du dimanche",
                                      "text 276,762 VekDuvida, page1"}));
}

void PrintingTest::pageBreaks_data() {
    // Lines 15 points high on Letter: rows from 182 on the first page, from 12 on the others;
    // a page breaks once a row brings the next line to 742 or below the paper's foot.
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::newRow("one row") << 1 << QList<int>{1};
    QTest::newRow("the last row crosses the foot: no new page") << 38 << QList<int>{38};
    QTest::newRow("one more row starts page 2") << 39 << QList<int>{38, 1};
    QTest::newRow("page 2 full to its last row") << 87 << QList<int>{38, 49};
    QTest::newRow("three pages") << 88 << QList<int>{38, 49, 1};
}

void PrintingTest::pageBreaks() {
    QFETCH(int, rowCount);
    QFETCH(QList<int>, rowsPerPage);
    RowListModel rows;
    fill(rows, rowCount);
    RecordingGraphics g(15);
    Module_impression::printList(letter, QString(), rows, g);
    QCOMPARE(g.pages.size(), rowsPerPage.size());
    int first = 0;
    for (int page = 0; page < g.pages.size(); ++page) {
        const QStringList drawn = g.rowsOn(page);
        QCOMPARE(drawn.size(), rowsPerPage[page]);
        QCOMPARE(drawn.first(), QStringLiteral("r%1").arg(first));
        first += rowsPerPage[page];
        // Rows start at T + 200 on the first page and T + 30 on the others.
        const int top = page == 0 ? 182 : 12;
        QVERIFY(g.pages[page].contains(
            QStringLiteral("text 2,%1 r%2").arg(top).arg(first - rowsPerPage[page])));
        const bool last = page == g.pages.size() - 1;
        const int numberY = last ? 762 : top + 15 * rowsPerPage[page] + 20;
        QCOMPARE(g.pages[page].last(),
                 QStringLiteral("text 276,%1 VekDuvida, page%2").arg(numberY).arg(page + 1));
    }
    // The time and difference columns stand at PW - 185 and PW - 105 from the left offset.
    QVERIFY(g.pages[0].contains(QStringLiteral("text 373,182 0:00:00:00")));
    QVERIFY(g.pages[0].contains(QStringLiteral("text 453,182 +  0:00:01:00")));
}

void PrintingTest::defaultGeometryComesFromThePrinter() {
    const PageGeometry g = defaultPageGeometry();
    const QPageLayout layout = QPrinter().pageLayout();
    QCOMPARE(g.W, qRound(layout.fullRect(QPageLayout::Point).width()));
    QCOMPARE(g.H, qRound(layout.fullRect(QPageLayout::Point).height()));
    QVERIFY(g.L <= 0 && g.T <= 0);
    QVERIFY(g.PW > 0 && g.PW <= g.W);
}

void PrintingTest::printsToPdfThroughTheCommand() {
    RunFixture f;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    fill(*f.w->ListBox1()->rows(), 200);
    DocumentDialogs::setPrintProvider([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    whenModalShown([](QWidget* modal) {
        auto* prompt = qobject_cast<fenetre_answer*>(modal);
        prompt->EditField1()->setPlainText(QStringLiteral("Imprimé"));
        prompt->PushButton2()->click();
    });
    f.w->_menfichierImprimer_Action();
    DocumentDialogs::setPrintProvider({});
    QCOMPARE(V::Commentaire_encours, QStringLiteral("Imprimé"));

    // The same layout recorded with the line height of the printer's font gives the pages.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("mesure.pdf")));
    printer.setResolution(72);
    QPainter painter(&printer);
    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);
    RecordingGraphics expected(QFontMetrics(painter.font()).height());
    painter.end();
    Module_impression::printList(defaultPageGeometry(), QString(), *f.w->ListBox1()->rows(),
                                 expected);
    QVERIFY(expected.pages.size() >= 2);
    QCOMPARE(pdfPages(pdf), int(expected.pages.size()));
}

void PrintingTest::cancellingPrintsNothing() {
    RunFixture f;
    fill(*f.w->ListBox1()->rows(), 3);
    int printers = 0;
    DocumentDialogs::setPrintProvider([&printers](QPrinter&) {
        ++printers;
        return false;
    });
    V::Commentaire_encours = QStringLiteral("avant");
    whenModalShown(
        [](QWidget* modal) { qobject_cast<fenetre_answer*>(modal)->PushButton1()->click(); });
    f.w->_menfichierImprimer_Action();
    QCOMPARE(printers, 0);
    QCOMPARE(V::Commentaire_encours, QStringLiteral("avant"));
    whenModalShown([](QWidget* modal) {
        auto* prompt = qobject_cast<fenetre_answer*>(modal);
        prompt->EditField1()->setPlainText(QStringLiteral("gardé"));
        prompt->PushButton2()->click();
    });
    f.w->_menfichierImprimer_Action();
    QCOMPARE(printers, 1);
    QCOMPARE(V::Commentaire_encours, QStringLiteral("gardé"));
    DocumentDialogs::setPrintProvider({});
}

QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
