#pragma once

// The program's icon on its windows (title bars, task bar, window switcher).
namespace WindowIcon {

// Gives every window, present and to come, the program's icon; later calls do nothing. The
// icon is six sizes, some 100 KB on each window: the start-up sets it once the first window
// is on screen, not before.
void install();

} // namespace WindowIcon
