#include "core/local_time_zone.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace LocalTimeZone {

namespace {
// The C library's own default when TZ is not set.
constexpr const char* systemZoneFile = "/etc/localtime";
// The value set here (the leading colon: a file), told from a user's own TZ.
constexpr const char* takenZone = ":/etc/localtime";

bool zoneIsOurs() {
    const char* tz = std::getenv("TZ");
    return tz && std::string_view(tz) == takenZone;
}

void takeAgain() {
    if (!zoneIsOurs())
        return; // the user's own TZ: theirs to change
    // Unset, the library reads the system's file afresh (it checks it has changed); set again,
    // it keeps what it read without looking at the file.
    ::unsetenv("TZ");
    ::tzset();
    ::setenv("TZ", takenZone, 1);
    ::tzset();
}
} // namespace

void takeOnce() {
    if (std::getenv("TZ"))
        return;
    ::setenv("TZ", takenZone, 1);
    ::tzset();
}

void followChanges(QObject* parent) {
    if (!zoneIsOurs())
        return;
    // The file is usually a link replaced whole when the zone is set: its folder tells that,
    // the file (the link's target) tells a change made in place.
    auto* watcher = new QFileSystemWatcher(parent);
    const QFileInfo zone(QString::fromLatin1(systemZoneFile));
    watcher->addPath(zone.absolutePath());
    if (zone.exists())
        watcher->addPath(zone.canonicalFilePath());
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, [] { takeAgain(); });
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher,
                     [watcher](const QString& path) {
                         takeAgain();
                         // A file replaced whole is no longer watched: watch its successor.
                         const QFileInfo zone(QString::fromLatin1(systemZoneFile));
                         if (zone.exists() && !watcher->files().contains(zone.canonicalFilePath()))
                             watcher->addPath(zone.canonicalFilePath());
                         Q_UNUSED(path);
                     });
}

} // namespace LocalTimeZone
