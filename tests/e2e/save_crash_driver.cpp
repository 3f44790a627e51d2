// Saves a file over and over through the program's own save path, so that a script can kill
// this process at any moment and check what is left on disk.
//
//   save_crash_driver expected document|preferences DIR   writes DIR/A and DIR/B
//   save_crash_driver save document|preferences PATH      saves A, B, A, B … to PATH forever,
//                                                        printing "ready" once the first
//                                                        save has been committed
#include "core/preferences_file.h"
#include "core/rovuzu_document.h"
#include "documents/document_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <utility>

namespace {

using Contents = std::pair<QByteArray, QByteArray>;

// Two documents of a few MiB whose every row differs, so a file cut short, or made of the
// start of one and the end of the other, matches neither.
Contents documents() {
    constexpr int rowCount = 80000;
    auto make = [](const QString& date, const QString& comment, const QString& label, int step) {
        std::vector<RovuzuDocument::Row> rows;
        rows.reserve(rowCount);
        for (int i = 0; i < rowCount; ++i) {
            const int centis = i * step;
            const QString time = QStringLiteral("%1:%2:%3:%4")
                                     .arg(centis / 360000)
                                     .arg(centis / 6000 % 60, 2, 10, QLatin1Char('0'))
                                     .arg(centis / 100 % 60, 2, 10, QLatin1Char('0'))
                                     .arg(centis % 100, 2, 10, QLatin1Char('0'));
            rows.push_back({label.arg(i + 1), time, QStringLiteral("+ %1").arg(step)});
        }
        return RovuzuDocument::write(RovuzuDocument::headerLine(date, QStringLiteral("09:26")),
                                     comment, rows);
    };
    return {make(QStringLiteral("14/03/2026"), QStringLiteral("Course du matin"),
                 QStringLiteral("Intermédiaire %1"), 137),
            make(QStringLiteral("15/03/2026"), QStringLiteral("Course du soir\nsecond tour"),
                 QStringLiteral("Tour n° %1 à l'arrivée"), 251)};
}

// Two preferences files differing in every record.
Contents preferences() {
    PreferencesFile::Preferences a;
    a.left = 12;
    a.top = 48;
    a.height = 383;
    a.width = 520;
    a.askForAlertMessage = true;
    a.showDifferences = false;
    a.showHelpTags = true;
    a.alertMessage = QString(200, QLatin1Char('a'));
    a.countdownSetting = QStringLiteral("000500");
    a.chronometreMode = true;
    a.intermediateLabel = QStringLiteral("Intermédiaire");

    PreferencesFile::Preferences b;
    b.left = 640;
    b.top = 7;
    b.height = 799;
    b.width = 421;
    b.askForAlertMessage = false;
    b.showDifferences = true;
    b.showHelpTags = false;
    b.alertMessage = QString(180, QChar(0x00e9)); // two bytes each in UTF-8
    b.countdownSetting = QStringLiteral("013000");
    b.chronometreMode = false;
    b.intermediateLabel = QStringLiteral("Tour");
    return {PreferencesFile::write(a), PreferencesFile::write(b)};
}

int usage() {
    std::fputs("usage: save_crash_driver expected|save document|preferences PATH\n", stderr);
    return 2;
}

bool writePlain(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return usage();
    const QString& action = args[1];
    const QString& kind = args[2];
    const QString& path = args[3];
    Contents contents;
    if (kind == QLatin1String("document"))
        contents = documents();
    else if (kind == QLatin1String("preferences"))
        contents = preferences();
    else
        return usage();

    if (action == QLatin1String("expected")) {
        const QDir dir(path);
        if (!writePlain(dir.filePath(QStringLiteral("A")), contents.first) ||
            !writePlain(dir.filePath(QStringLiteral("B")), contents.second)) {
            std::fprintf(stderr, "cannot write the expected files into %s\n", qPrintable(path));
            return 1;
        }
        return 0;
    }
    if (action != QLatin1String("save"))
        return usage();

    // An endless writer must not outlive a script that was itself killed (a test timeout).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Any failed save ends the driver, which the script sees as a process that stopped on
    // its own before being killed.
    for (bool first = true, useA = true;; useA = !useA) {
        const QString reason =
            DocumentFiles::writeWhole(path, useA ? contents.first : contents.second);
        if (!reason.isEmpty()) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(reason));
            return 1;
        }
        if (first) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
            first = false;
        }
    }
}
