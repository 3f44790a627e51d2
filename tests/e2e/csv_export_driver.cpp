// Writes a timing list with awkward and hostile labels through the program's CSV export, and
// the HTML table of its clipboard copy, so a script can open both in a real spreadsheet.
//
//   csv_export_driver CSV-PATH HTML-PATH
//
// Past what the program wrote, each file gets one last row that the program would never
// write: formulas left bare, so the script can show that the spreadsheet does run them.
#include "core/list_texts.h"
#include "core/row_list_model.h"
#include "documents/document_files.h"

#include <QCoreApplication>
#include <cstdio>
#include <numeric>

namespace {
bool write(const char* path, const QByteArray& bytes) {
    const QString reason = DocumentFiles::writeWhole(QString::fromLocal8Bit(path), bytes);
    if (!reason.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(reason));
    return reason.isEmpty();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: csv_export_driver CSV-PATH HTML-PATH\n");
        return 2;
    }
    RowListModel rows;
    rows.replaceAllRows({
        {QStringLiteral("Départ; 1er tour"), QStringLiteral("0:00:05:67"), QString()},
        {QStringLiteral("Il a dit \"vite\""), QStringLiteral("0:01:02:03"),
         QStringLiteral("+  0:00:56:36")},
        {QStringLiteral("a\tb"), QStringLiteral("12:00:00:00"), QStringLiteral("+  11:58:57:97")},
        {QStringLiteral("deux\nlignes"), QStringLiteral("1234:59:59:99"),
         QStringLiteral("+  1222:59:59:99")},
        {QStringLiteral("Élan à l'arrivée"), QStringLiteral("-0:00:00:30"), QString()},
        {QStringLiteral("--------------------------------------"), QString(), QString()},
        {QString(), QString(), QString()},
        // Labels of a document made by someone else, which a spreadsheet would run.
        {QStringLiteral("=1+1"), QStringLiteral("0:00:01:00"), QStringLiteral("+  0:00:01:00")},
        {QStringLiteral("+1+1"), QStringLiteral("0:00:02:00"), QStringLiteral("+  0:00:01:00")},
        {QStringLiteral("-1+1"), QStringLiteral("-0:00:00:30"), QString()},
        {QStringLiteral("@SUM(1;1)"), QStringLiteral("0:00:03:00"), QString()},
        {QStringLiteral("=HYPERLINK(\"http://example.invalid\";\"clic\")"),
         QStringLiteral("0:00:04:00"), QString()},
        // Time cells edited into formulas.
        {QStringLiteral("Tour"), QStringLiteral("=2+2"), QStringLiteral("=3+3")},
        // Formulas behind blanks and invisible characters, which a spreadsheet may drop first.
        {QStringLiteral(" =1+1"), QStringLiteral("0:00:05:00"), QString()},
        {QStringLiteral("\u00a0=1+1"), QStringLiteral("0:00:06:00"), QString()},
        {QStringLiteral("\u200b=1+1"), QStringLiteral("0:00:07:00"), QString()},
        {QStringLiteral(" \u00a0\u3000\u200b=1+1"), QStringLiteral("0:00:08:00"), QString()},
        {QStringLiteral("Tour 2"), QStringLiteral(" =2+2"), QStringLiteral("\u3000=3+3")},
    });
    QByteArray csv = ListTexts::csvBytes(rows);
    csv += "=20+22;\"=HYPERLINK(\"\"http://example.invalid\"\";\"\"clic\"\")\";;;\r\n";
    QList<int> all(rows.count());
    std::iota(all.begin(), all.end(), 0);
    QString html = ListTexts::htmlTable(rows, all);
    html.insert(html.lastIndexOf(QLatin1String("</table>")),
                QLatin1String("<tr><td>=20+22</td>"
                              "<td>=HYPERLINK(\"http://example.invalid\";\"clic\")</td></tr>"));
    return write(argv[1], csv) && write(argv[2], html.toUtf8()) ? 0 : 1;
}
