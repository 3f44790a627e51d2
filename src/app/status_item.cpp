#include "app/status_item.h"

namespace StatusItem {

void install(Window1*) {}

} // namespace StatusItem
