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

namespace {
// The desktop's tokens for this start, as the freedesktop application interface names them.
QVariantMap platformDataOfThisStart() {
    QVariantMap data;
    if (const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        data.insert(QStringLiteral("activation-token"), QString::fromUtf8(token));
    if (const QByteArray id = qgetenv("DESKTOP_STARTUP_ID"); !id.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(id));
    return data;
}
} // namespace

bool ApplicationInterface::activateRunningInstance(bool preferences) {
    QDBusInterface running(QString::fromLatin1(applicationId), QString::fromLatin1(objectPath),
                           QStringLiteral("org.freedesktop.Application"),
                           QDBusConnection::sessionBus());
    const QDBusMessage reply =
        preferences ? running.call(QStringLiteral("ActivateAction"), QStringLiteral("preferences"),
                                   QVariantList(), platformDataOfThisStart())
                    : running.call(QStringLiteral("Activate"), platformDataOfThisStart());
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

void ApplicationInterface::Activate(const QVariantMap& platformData) {
    // The token lets a Wayland compositor give the window the focus it asks for.
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    whenStartedUp([] {
        Window1* window = Window1::instance();
        if (window->isVisible()) {
            // A minimised window comes back as it was before.
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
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
