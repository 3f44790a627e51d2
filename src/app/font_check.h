#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Whether the two fonts the windows use are installed.
namespace FontCheck {

// The installed font names, compared without regard to letter case. A name counts when the
// font database lists it, or when the system's font configuration maps it to a family of its
// own rather than to its general fallback (Helvetica to Nimbus Sans, for example).
QStringList installedNames();
// Starts finding the installed names on a thread of their own, before the toolkit starts: the
// font configuration's files are read while the toolkit connects to the display. The next
// installedNames() takes that answer.
void beginEarly();
// Tests give the list of installed names; an empty source puts the system's back.
void setInstalledNamesSource(std::function<QStringList()> source);

// "" when both are installed, else the warning of the start-up.
QString missingFontsWarning(const QStringList& installed);

} // namespace FontCheck
