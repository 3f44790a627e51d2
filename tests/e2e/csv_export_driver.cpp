// Writes a timing list with awkward labels through the program's CSV export, so a script can
// open the file in a real spreadsheet.
//
//   csv_export_driver PATH
#include "core/row_list_model.h"
#include "documents/csv_export.h"
#include "documents/document_files.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: csv_export_driver PATH\n");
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
    });
    const QString reason =
        DocumentFiles::writeWhole(QString::fromLocal8Bit(argv[1]), CsvExport::csvBytes(rows));
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    return 0;
}
