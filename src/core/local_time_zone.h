#pragma once

#include <QObject>
#include <QString>

// The C library looks at the system's time zone file (a stat of /etc/localtime) each time the
// program asks for the local time, several times a second while the time of day is shown.
// The zone is taken once instead, and again only when that file or the folder holding it
// changes (the system's time zone set anew).
namespace LocalTimeZone {

inline const QString systemZoneFile = QStringLiteral("/etc/localtime");

// To be called at the start of main, before any thread: when TZ is not set, sets it to the
// zone file, which the C library then reads once. Does nothing when TZ is set.
void takeOnce(const QString& zoneFile = systemZoneFile);

// Follows the zone file from now on; parent owns what watches it.
void followChanges(QObject* parent, const QString& zoneFile = systemZoneFile);

} // namespace LocalTimeZone
