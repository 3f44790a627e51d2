#include "app/launcher_entry.h"

namespace LauncherEntry {

void install(Window1*) {}

} // namespace LauncherEntry
