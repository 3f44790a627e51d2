#pragma once

#include <QString>

// A desktop notification through org.freedesktop.Notifications on the session bus, so that a
// person on another workspace learns that a countdown has ended. It is critical, so it stays
// until dismissed, and its default action ("Afficher") brings the main window to the front.
// Without a notification server (or a bus) nothing happens.
namespace DesktopNotification {

void countdownEnded(const QString& alertMessage);

} // namespace DesktopNotification
