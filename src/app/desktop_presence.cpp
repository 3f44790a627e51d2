#include "app/desktop_presence.h"

#include "app/global_shortcuts.h"
#include "app/launcher_entry.h"
#include "app/status_item.h"
#include "main_window/Window1.h"

namespace DesktopPresence {

void install(Window1* window) {
    // Each of the desktop's ways to see or drive the run.
    StatusItem::install(window);
    LauncherEntry::install(window);
    GlobalShortcuts::install(window);
}

} // namespace DesktopPresence
