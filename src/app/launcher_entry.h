#pragma once

class Window1;

// the countdown on the task bar: the launcher entry's progress and count.
namespace LauncherEntry {

void install(Window1* window);

} // namespace LauncherEntry
