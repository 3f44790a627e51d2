/*
 * Checks the text form of a timing document in both directions: cells and comment to exact bytes,
 * and bytes of many shapes back to cells and comment. A written document is a header line, 61
 * hyphens, the comment, 62 hyphens, then one line per row with its three cells parted by tabs.
 * Reading goes by the content of each line: one with a tab is a row wherever it stands, and the
 * others form the comment, apart from the first two lines, blank ones and those that begin with a
 * hyphen. Both directions are then joined in a round trip, and large or binary input is read last.
 */
#include "core/rovuzu_document.h"

#include <QStringEncoder>
#include <QTest>

using RovuzuDocument::Row;

class DocumentFormatTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheDocumentLineByLine_data();
    void writesTheDocumentLineByLine();
    void reads_data();
    void reads();
    void roundTrip();
    void hostileInputReadsWithoutHanging();
};

void DocumentFormatTest::writesTheDocumentLineByLine_data() {
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QByteArray>("expected");
    // The accented letters are spelled as their UTF-8 bytes, so the expected output is compared
    // byte for byte.
    const QByteArray header =
        "Tableau de chronom\xc3\xa9trage cr\xc3\xa9\xc3\xa9 le 14/03/2026 \xc3\xa0 "
        "09:26 par VekDuvida.\n";
    const QByteArray dashes61 = QByteArray(61, '-') + '\n';
    const QByteArray dashes62 = QByteArray(62, '-') + '\n';
    QTest::newRow("one row, one-line comment")
        << "Course" << QList<QStringList>{{"Chronomètre 1, départ à: 09:26:53", "0:00:00:00", ""}}
        << header + dashes61 + "Course\n" + dashes62 +
               "Chronom\xc3\xa8tre 1, d\xc3\xa9part \xc3\xa0: 09:26:53\t0:00:00:00\t\n";
    // A row of three empty cells still writes its two tabs, which is what lets it be read back as
    // a row; the empty comment still takes a line of its own.
    QTest::newRow("empty comment, empty row")
        << "" << QList<QStringList>{{"", "", ""}} << header + dashes61 + "\n" + dashes62 + "\t\t\n";
    QTest::newRow("comment of two lines, no rows")
        << "ligne 1\nligne 2" << QList<QStringList>{}
        << header + dashes61 + "ligne 1\nligne 2\n" + dashes62;
    // Tabs in a cell are not escaped, so such a row does not come back as it was: by the reading
    // rule below, this line gives the cells "a", "b" and "1\t+  2".
    QTest::newRow("tab inside a cell written as it is")
        << "c" << QList<QStringList>{{"a\tb", "1", "+  2"}}
        << header + dashes61 + "c\n" + dashes62 + "a\tb\t1\t+  2\n";
}

void DocumentFormatTest::writesTheDocumentLineByLine() {
    QFETCH(QString, comment);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QByteArray, expected);
    // The table carries string lists, and each must hold three cells, as they are taken by index
    // to make a Row.
    std::vector<Row> cells;
    for (const QStringList& r : rows)
        cells.push_back(Row{r[0], r[1], r[2]});
    const QString header =
        RovuzuDocument::headerLine(QStringLiteral("14/03/2026"), QStringLiteral("09:26"));
    QCOMPARE(RovuzuDocument::write(header, comment, cells), expected);
}

void DocumentFormatTest::reads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("comment");
    const QByteArray head = "Tableau de chronom\xc3\xa9trage\n" + QByteArray(61, '-') + '\n';
    const QByteArray dashes62 = QByteArray(62, '-') + '\n';
    QTest::newRow("empty document") << QByteArray() << QList<QStringList>{} << "";
    QTest::newRow("saved with empty comment") << head + "\n" + dashes62 + "a\t1\t+  2\n"
                                              << QList<QStringList>{{"a", "1", "+  2"}} << "";
    // Every comment line that is kept ends in a carriage return, the last one included, so "abc"
    // is read as "abc\r".
    QTest::newRow("comment abc") << head + "abc\n" + dashes62 << QList<QStringList>{} << "abc\r";
    QTest::newRow("comment lines, one dropped for its hyphen")
        << head + "un\n-deux\ntrois\n" + dashes62 << QList<QStringList>{} << "un\rtrois\r";
    QTest::newRow("comment line with a tab is a row")
        << head + "x\ty\n" + dashes62 << QList<QStringList>{{"x", "y", ""}} << "";
    // The first two lines are left out of the comment, but not out of the rows: "second\tline"
    // becomes a row, and "third", the third line, is the first that can be comment.
    QTest::newRow("tab in the first two lines is a row")
        << QByteArray("h\t1\t2\nsecond\tline\nthird\n")
        << QList<QStringList>{{"h", "1", "2"}, {"second", "line", ""}} << "third\r";
    QTest::newRow("exactly one tab: cell 2 empty")
        << QByteArray("\n\navant\taprès\n") << QList<QStringList>{{"avant", "après", ""}} << "";
    // Only the first two tabs part cells; here the third and fourth remain inside the last cell.
    QTest::newRow("further tabs stay in cell 2")
        << QByteArray("a\tb\tc\td\te\n") << QList<QStringList>{{"a", "b", "c\td\te"}} << "";
    // "zéro" and "un" are passed over by position alone, without being recognised as a header. The
    // blank line vanishes, and "trois" counts although no line break ends it.
    QTest::newRow("no header, no tabs")
        << QByteArray("zéro\nun\ndeux\n\ntrois") << QList<QStringList>{} << "deux\rtrois\r";
    // No carriage return may stay at the end of the last cell, which must be "c" alone.
    QTest::newRow("CRLF") << QByteArray("h\r\n-\r\ncom\r\na\tb\tc\r\n")
                          << QList<QStringList>{{"a", "b", "c"}} << "com\r";
    QTest::newRow("lone CR") << QByteArray("h\r-\rcom\ra\tb\tc\r")
                             << QList<QStringList>{{"a", "b", "c"}} << "com\r";
    // Each stray byte becomes one U+FFFD, while the tabs and line breaks around it still part
    // cells and lines.
    QTest::newRow("invalid UTF-8 read with replacements")
        << QByteArray("h\n-\nCaf\xe9\n\xff\t\xfe\t\n")
        << QList<QStringList>{{"\uFFFD", "\uFFFD", ""}} << "Caf\uFFFD\r";
    // The same document in the encodings a text editor may save it in.
    const QString accented = QStringLiteral("h\n-\nSortie à vélo\nTour 1\t0:01:02:03\t+  0:01:02:03\n");
    const QList<QStringList> accentedRow{{"Tour 1", "0:01:02:03", "+  0:01:02:03"}};
    // The encoder writes a byte-order mark only when asked to. Its call yields a lazy result that
    // refers to the encoder, so the conversion to QByteArray has to happen here, before the
    // encoder is destroyed.
    const auto utf16 = [&accented](QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder(accented));
    };
    QTest::newRow("UTF-8 with a byte-order mark")
        << "\xEF\xBB\xBF" + accented.toUtf8() << accentedRow << "Sortie à vélo\r";
    QTest::newRow("UTF-16, little-endian")
        << utf16(QStringConverter::Utf16LE) << accentedRow << "Sortie à vélo\r";
    QTest::newRow("UTF-16, big-endian")
        << utf16(QStringConverter::Utf16BE) << accentedRow << "Sortie à vélo\r";
    QTest::newRow("rows in document order")
        << QByteArray("1\t\t\n2\t\t\n3\t\t\n")
        << QList<QStringList>{{"1", "", ""}, {"2", "", ""}, {"3", "", ""}} << "";
}

void DocumentFormatTest::reads() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, comment);
    const RovuzuDocument::Contents contents = RovuzuDocument::read(bytes);
    QList<QStringList> got;
    for (const Row& r : contents.rows)
        got << QStringList{r[0], r[1], r[2]};
    QCOMPARE(got, rows);
    QCOMPARE(contents.comment, comment);
}

void DocumentFormatTest::roundTrip() {
    // The third row is all hyphens: as a comment line it would be dropped, but the tabs written
    // after its first cell make it a row.
    std::vector<Row> rows{{"Chronomètre 1, départ à: 09:26:53", "0:00:00:00", ""},
                          {"Temps intermédiaire  1:", "0:00:01:50", ""},
                          {"--------------------------------------", "", ""},
                          {"", "", ""}};
    const QByteArray bytes =
        RovuzuDocument::write(RovuzuDocument::headerLine("d", "t"), "Sortie\ndu dimanche", rows);
    const RovuzuDocument::Contents back = RovuzuDocument::read(bytes);
    // The sizes are compared first, since a mismatch ends the test before the loop can index past
    // the shorter list.
    QCOMPARE(back.rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        QCOMPARE(back.rows[i], rows[i]);
    // The comment does not come back unchanged: its line break turns into a carriage return, and
    // one more is added at the end.
    QCOMPARE(back.comment, QStringLiteral("Sortie\rdu dimanche\r"));
}

void DocumentFormatTest::hostileInputReadsWithoutHanging() {
    // Binary noise, a line of several megabytes, thousands of tabs on one line.
    QByteArray noise;
    // 7919 is odd, so the low byte runs through all 256 values in every 256 steps. Tabs are
    // therefore among the noise, which is why at least one row is expected. The largest product,
    // 199999 * 7919, still fits in an int.
    for (int i = 0; i < 200000; ++i)
        noise += char((i * 7919) & 0xff);
    QVERIFY(RovuzuDocument::read(noise).rows.size() > 0);

    // The two empty lines put the long one third, where it counts as comment; its size is then 8
    // MiB of letters plus the closing carriage return.
    const QByteArray longLine = "\n\n" + QByteArray(8 * 1024 * 1024, 'x') + "\n";
    const auto longContents = RovuzuDocument::read(longLine);
    QCOMPARE(longContents.comment.size(), 8 * 1024 * 1024 + 1);

    // The line holds 20000 tabs; two of them part the three cells, which leaves 19998 in the last.
    QByteArray tabs = "a";
    for (int i = 0; i < 20000; ++i)
        tabs += "\tb";
    const auto tabContents = RovuzuDocument::read(tabs);
    QCOMPARE(tabContents.rows.size(), size_t(1));
    QCOMPARE(tabContents.rows[0][0], QStringLiteral("a"));
    QCOMPARE(tabContents.rows[0][2].count(u'\t'), 19998);
}

QTEST_GUILESS_MAIN(DocumentFormatTest)
#include "tst_document_format.moc"
