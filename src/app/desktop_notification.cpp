#include "app/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace DesktopNotification {

void countdownEnded(const QString& alertMessage) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Servers may read the body as markup: escaped, the message shows as typed.
    notify << QStringLiteral("Vek Rovuzu") << quint32(0) << QString()
           << QStringLiteral("Vek Rovuzu") << alertMessage.toHtmlEscaped() << QStringList()
           << QVariantMap() << qint32(-1);
    bus.call(notify, QDBus::NoBlock);
}

} // namespace DesktopNotification
