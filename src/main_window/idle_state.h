#pragma once

class Window1;

namespace Methodes {

// Shows the main window's run controls as the run's state wants them (at start-up: idle, no
// tick, pause and intermediate time disabled). Leaves the list and the display alone.
void etat_repos(Window1* window);

} // namespace Methodes
