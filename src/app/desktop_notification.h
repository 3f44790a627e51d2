#pragma once

#include <QString>

// A desktop notification through org.freedesktop.Notifications on the session bus, so that a
// person on another workspace learns that a countdown has ended. Without a notification
// server (or a bus) nothing happens.
namespace DesktopNotification {

void countdownEnded(const QString& alertMessage);

} // namespace DesktopNotification
