#pragma once

namespace Methodes {

// The idle state of the main window's run controls: no tick, pause and intermediate time
// disabled. Leaves the start button, the list, the display and the shared state alone.
void etat_repos();

} // namespace Methodes
