#include "app/application_interface.h"

#include "app/appli.h"
#include "main_window/Window1.h"

#include <QDBusConnection>
#include <QDBusError>

ApplicationInterface::ApplicationInterface(appli& application, QObject* parent)
    : QObject(parent), m_application(application) {}

bool ApplicationInterface::registerOnSessionBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAllSlots))
        return false;
    if (!bus.registerService(QString::fromLatin1(applicationId))) {
        bus.unregisterObject(QString::fromLatin1(objectPath));
        return false;
    }
    return true;
}

void ApplicationInterface::Activate(const QVariantMap&) {
    Window1* window = Window1::instance();
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

void ApplicationInterface::Open(const QStringList&, const QVariantMap& platformData) {
    Activate(platformData);
}

void ApplicationInterface::ActivateAction(const QString& actionName, const QVariantList&,
                                          const QVariantMap&) {
    if (actionName == QStringLiteral("preferences")) {
        m_application.HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("pref"));
        return;
    }
    if (calledFromDBus())
        sendErrorReply(QDBusError::NotSupported,
                       QStringLiteral("Action inconnue : « %1 »").arg(actionName));
}
