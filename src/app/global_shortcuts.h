#pragma once

class Window1;

// The desktop's global shortcuts for the run's four actions, where its portal offers them
// (org.freedesktop.portal.GlobalShortcuts: KDE Plasma 6, GNOME 48 and later). The four actions
// are bound with suggested keys the desktop may show, change or refuse; a shortcut pressed
// anywhere on the desktop presses the window's button, dated by the desktop's timestamp when
// it fits the event clock. Where there is no portal, or one without the interface, or one that
// refuses or never answers, nothing is shown and nothing waits: every call is asynchronous.
// What happened is told in the "vek.shortcuts" debug category
// (QT_LOGGING_RULES=vek.shortcuts.debug=true).
namespace GlobalShortcuts {

// The shortcuts as they are suggested to the desktop: id (the run action's name), French
// description, and the trigger in the notation of the shortcuts portal.
struct Suggestion {
    const char* id;
    const char* description;
    const char* trigger;
};
// Ctrl+Alt with the action's initial (R for "remettre à zéro", I being the lap's): letters
// that stand in the same place on AZERTY and QWERTY keyboards, and combinations neither
// Plasma 6 nor GNOME 48 take by default.
inline constexpr Suggestion suggestions[] = {
    {"depart", "Départ / Stop", "CTRL+ALT+D"},
    {"intermediaire", "Temps intermédiaire", "CTRL+ALT+I"},
    {"pause", "Pause / Reprendre", "CTRL+ALT+P"},
    {"initialiser", "Initialiser", "CTRL+ALT+R"},
};

// Asks the session bus's portal for the shortcuts and returns at once; the binding lives as
// long as the window.
void install(Window1* window);

} // namespace GlobalShortcuts
