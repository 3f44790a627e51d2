#include "app/application_interface.h"

#include "app/appli.h"
#include "main_window/Window1.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusInterface>
#include <QDBusMessage>

ApplicationInterface::ApplicationInterface(appli& application, QObject* parent)
    : QObject(parent), m_application(application) {}

ApplicationInterface::Registration ApplicationInterface::registerOnSessionBus(QDBusConnection bus) {
    if (!bus.isConnected())
        return Registration::NoSessionBus;
    if (!bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAllSlots))
        return Registration::NoSessionBus;
    if (!bus.registerService(QString::fromLatin1(applicationId))) {
        bus.unregisterObject(QString::fromLatin1(objectPath));
        return Registration::AlreadyRunning;
    }
    return Registration::Registered;
}

bool ApplicationInterface::activateRunningInstance() {
    QDBusInterface running(QString::fromLatin1(applicationId), QString::fromLatin1(objectPath),
                           QStringLiteral("org.freedesktop.Application"),
                           QDBusConnection::sessionBus());
    const QDBusMessage reply = running.call(QStringLiteral("Activate"), QVariantMap());
    return reply.type() == QDBusMessage::ReplyMessage;
}

void ApplicationInterface::startUpFinished() {
    m_startedUp = true;
    std::vector<std::function<void()>> waiting;
    waiting.swap(m_waiting);
    for (const auto& request : waiting)
        request();
}

void ApplicationInterface::whenStartedUp(std::function<void()> request) {
    if (m_startedUp)
        request();
    else
        m_waiting.push_back(std::move(request));
}

void ApplicationInterface::Activate(const QVariantMap&) {
    whenStartedUp([] {
        Window1* window = Window1::instance();
        if (window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
    });
}

void ApplicationInterface::Open(const QStringList&, const QVariantMap& platformData) {
    Activate(platformData);
}

void ApplicationInterface::ActivateAction(const QString& actionName, const QVariantList&,
                                          const QVariantMap&) {
    if (actionName == QStringLiteral("preferences")) {
        whenStartedUp([this] {
            m_application.HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("pref"));
        });
        return;
    }
    if (calledFromDBus())
        sendErrorReply(QDBusError::NotSupported,
                       QStringLiteral("Action inconnue : « %1 »").arg(actionName));
}
