#include "core/local_time_zone.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <cstdlib>
#include <ctime>

namespace LocalTimeZone {

namespace {
// The value TZ gets here: a leading colon and the file's name.
QByteArray takenValue(const QString& zoneFile) {
    return ':' + QFile::encodeName(zoneFile);
}

bool zoneIsOurs(const QString& zoneFile) {
    const char* tz = std::getenv("TZ");
    return tz && takenValue(zoneFile) == tz;
}

void takeAgain(const QString& zoneFile) {
    if (!zoneIsOurs(zoneFile))
        return; // the user's own TZ: theirs to change
    // Set to another value, the library reads the file afresh; set back, it keeps what it read
    // without looking at the file again.
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    ::setenv("TZ", takenValue(zoneFile).constData(), 1);
    ::tzset();
}
} // namespace

void takeOnce(const QString& zoneFile) {
    if (std::getenv("TZ"))
        return;
    ::setenv("TZ", takenValue(zoneFile).constData(), 1);
    ::tzset();
}

void followChanges(QObject* parent, const QString& zoneFile) {
    if (!zoneIsOurs(zoneFile))
        return;
    // The file is usually a link replaced whole when the zone is set: its folder tells that;
    // the file the link leads to tells a change made in place.
    auto* watcher = new QFileSystemWatcher(parent);
    const auto watchFile = [watcher, zoneFile] {
        const QString target = QFileInfo(zoneFile).canonicalFilePath();
        if (!target.isEmpty() && !watcher->files().contains(target))
            watcher->addPath(target);
    };
    watcher->addPath(QFileInfo(zoneFile).absolutePath());
    watchFile();
    const auto changed = [zoneFile, watchFile] {
        takeAgain(zoneFile);
        watchFile(); // a file replaced whole is no longer watched: its successor is
    };
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, changed);
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher, changed);
}

} // namespace LocalTimeZone
