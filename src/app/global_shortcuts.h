#pragma once

class Window1;

// the desktop's global shortcuts for the run's four actions, where its portal offers them.
namespace GlobalShortcuts {

void install(Window1* window);

} // namespace GlobalShortcuts
