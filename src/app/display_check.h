#pragma once

#include <QString>

// Whether the window system the toolkit is about to use can be reached, asked before the
// application object is made: the toolkit itself ends the program with an abort and an English
// message when it cannot connect.
namespace DisplayCheck {

// platformArgument and displayArgument: the -platform and -display options, empty if not given.
// Platforms without a display (offscreen, minimal, …) always count as reachable, and so does
// anything the check cannot tell.
bool displayReachable(const QString& platformArgument, const QString& displayArgument);

QString noDisplayMessage();

} // namespace DisplayCheck
