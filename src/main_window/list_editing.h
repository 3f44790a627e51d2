#pragma once

namespace Methodes {

// Clears the whole list after a confirmation; the next run is numbered 1.
void Effacer_la_liste();

} // namespace Methodes
