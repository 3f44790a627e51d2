#include "app/global_shortcuts.h"

namespace GlobalShortcuts {

void install(Window1*) {}

} // namespace GlobalShortcuts
