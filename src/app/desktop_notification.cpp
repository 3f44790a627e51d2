#include "app/desktop_notification.h"

#include "app/application_interface.h"
#include "main_window/Window1.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString notificationService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationPath = QStringLiteral("/org/freedesktop/Notifications");
const QString defaultAction = QStringLiteral("default");

// Keeps the ids of the notifications this process has on screen, so that only a click on one
// of them brings the main window forward, and a new end replaces the previous notification
// rather than piling critical notifications up.
class NotificationTracker : public QObject {
    Q_OBJECT
public:
    explicit NotificationTracker(QDBusConnection bus) : QObject(QCoreApplication::instance()) {
        // Connected before the first Notify, so no signal about it can be missed. Naming the
        // service makes Qt accept these signals from the server only.
        bus.connect(notificationService, notificationPath, notificationService,
                    QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
        bus.connect(notificationService, notificationPath, notificationService,
                    QStringLiteral("NotificationClosed"), this,
                    SLOT(notificationClosed(uint, uint)));
        // A new server numbers its notifications afresh: the old ids would name others' ones.
        auto* watcher = new QDBusServiceWatcher(notificationService, bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
            m_shown.clear();
            m_latest = 0;
        });
    }

    quint32 latest() const { return m_latest; }

public slots:
    void shown(uint id) {
        m_shown.insert(id);
        m_latest = id;
    }

private slots:
    void actionInvoked(uint id, const QString& actionKey) {
        if (actionKey != defaultAction || !m_shown.contains(id))
            return;
        Window1* window = Window1::instance();
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
    }

    void notificationClosed(uint id, uint) {
        m_shown.remove(id);
        if (id == m_latest)
            m_latest = 0;
    }

private:
    QSet<quint32> m_shown;
    quint32 m_latest = 0;
};

NotificationTracker* tracker(const QDBusConnection& bus) {
    // Owned by the application object, so it goes with it (each test program has one).
    static QPointer<NotificationTracker> instance;
    if (!instance)
        instance = new NotificationTracker(bus);
    return instance;
}

} // namespace

namespace DesktopNotification {

void countdownEnded(const QString& alertMessage) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    NotificationTracker* notifications = tracker(bus);
    const QString applicationId = QString::fromLatin1(ApplicationInterface::applicationId);
    QDBusMessage notify = QDBusMessage::createMethodCall(
        notificationService, notificationPath, notificationService, QStringLiteral("Notify"));
    const QVariantMap hints{
        // Lets the desktop group it under the program and show the program's name and icon.
        {QStringLiteral("desktop-entry"), applicationId},
        // Critical: it stays until the person dismisses it, however long they are away.
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(2))},
    };
    // Servers may read the body as markup: escaped, the message shows as typed.
    notify << QStringLiteral("Vek Rovuzu") << notifications->latest() << applicationId
           << QStringLiteral("Vek Rovuzu") << alertMessage.toHtmlEscaped()
           << QStringList{defaultAction, QStringLiteral("Afficher")} << hints
           << qint32(0); // never expires
    // Never waits on the server: the countdown's end must not hang on a slow desktop. The
    // answer comes as a direct call, queued in the order the server sent it, so its id is
    // known before any signal the server sends later about it.
    bus.callWithCallback(notify, notifications, SLOT(shown(uint)));
}

} // namespace DesktopNotification

#include "desktop_notification.moc"
