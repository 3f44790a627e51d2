#pragma once

class Window1;

// the run in the panel: a status item while a run goes on.
namespace StatusItem {

void install(Window1* window);

} // namespace StatusItem
