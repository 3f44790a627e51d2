#pragma once

class Window1;

// The countdown on the task bar: while a countdown runs or is paused, its elapsed part as a
// progress bar on the program's icon and the number of rows of the list as its count, sent as
// the launcher entry signals (com.canonical.Unity.LauncherEntry) that the KDE task manager,
// Dash to Dock and Plank show. Both are cleared when the countdown ends, is stopped or reset,
// or the mode changes. Without a session bus, nothing is done.
namespace LauncherEntry {

// Follows the window's runChanged and clockSecondShown: no timer of its own, at most one
// update a second, none when what is shown stays the same, none before a countdown has run.
void install(Window1* window);

} // namespace LauncherEntry
