#pragma once

class Window1;

// The run in the panel: while a run goes on (running or paused), a status item with the
// program's icon, whose tooltip gives the running time as the display shows it ("Vek Rovuzu —
// 0:01:23:00") and whose menu offers the window's Départ/Stop, Intermédiaire and
// Pause/Reprendre, each enabled as its button is, and "Afficher Vek Rovuzu"; a click on the item
// brings the main window to the front. It goes when the run ends (stopped, countdown ended,
// reset) and comes back at the next one.
//
// Qt shows it as a StatusNotifierItem on the session bus where a StatusNotifierWatcher (KDE's
// panel, GNOME's AppIndicator extension, XFCE's status tray…) runs, else in an X11 tray where
// there is one, else nowhere, silently. Nothing is made before the first run starts, so an idle
// program registers nothing; the item is kept, hidden, between runs.
namespace StatusItem {

// Follows the window's runChanged and clockSecondShown: no timer of its own, the tooltip
// refreshed at most once a second and only while the item is shown. Once for a window,
// however many times asked.
void install(Window1* window);

} // namespace StatusItem
