#include "core/list_texts.h"
#include "core/row_list_model.h"

#include <QTest>
#include <numeric>

namespace {

// Whether each label came out marked as text (behind an apostrophe), read from a CSV file or a
// copied text whose rows hold a label and empty cells and end with rowEnd; a label written any
// other way than as it is or marked is a fault.
QList<bool> marksIn(QByteArrayView whole, QByteArrayView rowEnd, const QList<QByteArray>& cells,
                    QStringList* faults) {
    QList<bool> marks;
    qsizetype pos = 0;
    for (const QByteArray& cell : cells) {
        const qsizetype end = whole.indexOf(rowEnd, pos);
        if (end < 0) {
            *faults << QStringLiteral("row of %1 missing").arg(QString::fromUtf8(cell));
            return marks;
        }
        QByteArray field = whole.sliced(pos, end - pos).toByteArray();
        pos = end + rowEnd.size();
        if (field.size() >= 2 && field.startsWith('"') && field.endsWith('"'))
            field = field.sliced(1, field.size() - 2).replace("\"\"", "\"");
        marks << (field != cell);
        if (field != cell && field != '\'' + cell)
            *faults << QStringLiteral("%1 written as %2")
                           .arg(QString::fromUtf8(cell), QString::fromUtf8(field));
    }
    return marks;
}

} // namespace

class ListTextsTest : public QObject {
    Q_OBJECT
private slots:
    void timesInSeconds_data();
    void timesInSeconds();
    void bothFormsMarkTheSameCells();
};

void ListTextsTest::timesInSeconds_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("seconds");
    QTest::newRow("hundredths") << "0:00:05:67" << "5,67";
    QTest::newRow("every field") << "2:03:04:05" << "7384,05";
    QTest::newRow("hours past 999") << "1000:00:00:01" << "3600000,01";
    QTest::newRow("late countdown") << "-0:00:00:30" << "-0,30";
    QTest::newRow("zero") << "0:00:00:00" << "0,00";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no hours") << ":00:05:67" << "";
    QTest::newRow("one-digit minutes") << "0:0:05:67" << "";
    QTest::newRow("minutes past 59") << "0:60:00:00" << "";
    QTest::newRow("seconds past 59") << "0:00:60:00" << "";
    QTest::newRow("three-digit hundredths") << "0:00:05:670" << "";
    QTest::newRow("no hundredths") << "0:00:05" << "";
    QTest::newRow("blank before") << " 0:00:05:67" << "";
    QTest::newRow("blank after") << "0:00:05:67 " << "";
    QTest::newRow("dot instead of colon") << "0:00:05.67" << "";
    QTest::newRow("plus sign") << "+0:00:05:67" << "";
    QTest::newRow("double minus") << "--0:00:05:67" << "";
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("٠:٠٠:٠٥:٦٧") << "";
    QTest::newRow("label") << "Tour 1" << "";
    QTest::newRow("separator") << QString(38, u'-') << "";
    QTest::newRow("too many hour digits") << "1234567890123:00:00:00" << "";
}

void ListTextsTest::timesInSeconds() {
    QFETCH(QString, cell);
    QFETCH(QString, seconds);
    QCOMPARE(ListTexts::secondsOfTimeCell(cell), seconds);
    // A difference is "+" and two blanks before the same time; nothing else counts as one.
    QCOMPARE(ListTexts::secondsOfDifferenceCell(QStringLiteral("+  ") + cell), seconds);
    QCOMPARE(ListTexts::secondsOfDifferenceCell(cell), QString());
    QCOMPARE(ListTexts::secondsOfDifferenceCell(QStringLiteral("+") + cell), QString());
    QCOMPARE(ListTexts::secondsOfDifferenceCell(QStringLiteral("+   ") + cell), QString());
    QCOMPARE(ListTexts::secondsOfDifferenceCell(QStringLiteral("-  ") + cell), QString());
}

// Every character before "=1" and before "--": the CSV file, made from the list's UTF-8 bytes, and
// the clipboard's text, made from its strings, mark the same cells; blanks and invisible characters
// are looked past, and nothing else is.
void ListTextsTest::bothFormsMarkTheSameCells() {
    QList<char32_t> characters;
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (!QChar::isSurrogate(c))
            characters << c;
    QList<QByteArray> cells;
    RowStore store;
    for (const char* after : {"=1", "--"}) {
        for (char32_t c : characters) {
            // Not QString::fromUcs4(), which drops a byte-order mark.
            const char16_t pair[]{QChar::highSurrogate(c), QChar::lowSurrogate(c)};
            const QString cell = QChar::requiresSurrogates(c) ? QStringView(pair, 2).toString()
                                                              : QString(QChar(char16_t(c)));
            cells << (cell + QLatin1String(after)).toUtf8();
            store.append(cells.back(), {}, {});
        }
    }
    QVERIFY(cells.contains("\xEF\xBB\xBF=1"));
    RowListModel rows;
    rows.replaceAllRows(std::move(store));
    QList<int> all(rows.count());
    std::iota(all.begin(), all.end(), 0);
    // The copy is made from the cells as strings, which is what it is compared with.
    QList<QByteArray> cellsAsStrings;
    for (int row : all)
        cellsAsStrings << rows.cell(row, 0).toUtf8();

    QStringList faults;
    const QByteArray csv = ListTexts::csvBytes(rows);
    const QByteArrayView csvRows = QByteArrayView(csv).sliced(csv.indexOf("\r\n") + 2);
    const QList<bool> csvMarks = marksIn(csvRows, ";;;;\r\n", cells, &faults);
    const QList<bool> textMarks =
        marksIn(ListTexts::tabSeparatedText(rows, all).toUtf8(), "\t\t\n", cellsAsStrings, &faults);
    QCOMPARE(faults.mid(0, 10), QStringList());
    QCOMPARE(csvMarks.size(), cells.size());
    QCOMPARE(textMarks.size(), cells.size());
    QStringList differ;
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (csvMarks[i] != textMarks[i])
            differ << QString::fromUtf8(cells[i].toHex(' '));
    QCOMPARE(differ.mid(0, 10), QStringList());

    const auto hex = [](char32_t c) { return QString::number(uint(c), 16).toLatin1(); };
    const auto marked = [&](char32_t c, const char* after) {
        const qsizetype at = characters.indexOf(c);
        return csvMarks[(qstrcmp(after, "--") == 0 ? characters.size() : 0) + at];
    };
    for (char32_t c : {0x20,   0x09,   0x0A,   0x0D,   0x01,    0xA0,   0x1680, 0x2003,
                       0x202F, 0x3000, 0x2028, 0x200B, 0x200C,  0x200D, 0x200E, 0x2060,
                       0xFEFF, 0x00AD, 0x3164, 0xFE0F, 0xE0020, 0xE0001}) {
        QVERIFY2(marked(c, "=1"), hex(c).constData());
        // Hyphens behind blanks run nothing, but a tab or a carriage return first is marked.
        QVERIFY2(marked(c, "--") == (c == 0x09 || c == 0x0D), hex(c).constData());
    }
    for (char32_t c : {u'a', u'0', u'\'', u'"', u';', u'é', u'\u0301', u'\uFFFD', u'\u4E00'}) {
        QVERIFY2(!marked(c, "=1"), hex(c).constData());
        QVERIFY2(!marked(c, "--"), hex(c).constData());
    }
    // The cell's first character is what is marked.
    for (char32_t c : {u'=', u'+', u'-', u'@'})
        QVERIFY2(marked(c, "=1") && marked(c, "--") == (c != u'-'), hex(c).constData());
}

QTEST_GUILESS_MAIN(ListTextsTest)
#include "tst_list_texts.moc"
