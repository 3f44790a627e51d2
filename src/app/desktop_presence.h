#pragma once

class Window1;

// What shows the run outside the main window, and takes presses from there: made once the
// main window is up, each following the window's runChanged and clockSecondShown signals.
namespace DesktopPresence {

void install(Window1* window);

} // namespace DesktopPresence
