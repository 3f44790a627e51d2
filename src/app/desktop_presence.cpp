#include "app/desktop_presence.h"

#include "main_window/Window1.h"

namespace DesktopPresence {

void install(Window1* window) {
    // Each of the desktop's ways to see or drive the run, one line each.
    Q_UNUSED(window);
}

} // namespace DesktopPresence
