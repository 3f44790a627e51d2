#pragma once

class Window1;

namespace Methodes {

// Clears the window's whole list after a confirmation; the next run is numbered 1.
void Effacer_la_liste(Window1* window);

} // namespace Methodes
