#pragma once

#include <QString>

// A desktop notification through org.freedesktop.Notifications on the session bus, so that a
// person on another workspace learns that a countdown has ended. It is critical, so it stays
// until dismissed, and its default action ("Afficher") brings the main window to the front.
// Without a notification server (or a bus) nothing happens.
namespace DesktopNotification {

// Shows the notification; it is withdrawn when the alert it repeats is dismissed (OK, its close
// box, a new run, Initialiser …) or its action is used.
void countdownEnded(const QString& alertMessage);

// Takes back the notification this program has on screen, if any, from the desktop (also one
// whose Notify the server has not answered yet).
void withdraw();

} // namespace DesktopNotification
