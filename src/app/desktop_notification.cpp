#include "app/desktop_notification.h"

#include "app/application_interface.h"
#include "dialogs/alerte_vek.h"
#include "main_window/Window1.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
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
// of them brings the main window forward, that the program can take them back, and that a new
// end replaces a previous notification rather than piling critical notifications up.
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

    void notifying() { m_unanswered.append(false); }

    void withdrawAll() {
        for (const quint32 id : std::as_const(m_shown))
            close(id);
        m_shown.clear();
        m_latest = 0;
        // The notifications asked for but not yet numbered go as soon as their numbers come.
        for (bool& withdrawn : m_unanswered)
            withdrawn = true;
    }

public slots:
    // The server answers in the order of the calls.
    void shown(uint id) {
        const bool withdrawn = !m_unanswered.isEmpty() && m_unanswered.takeFirst();
        if (withdrawn) {
            close(id);
            return;
        }
        m_shown.insert(id);
        m_latest = id;
    }
    void notShown(const QDBusError&) {
        if (!m_unanswered.isEmpty())
            m_unanswered.removeFirst();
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
        // Its work done: servers that keep a notification after its action drop it now.
        withdrawAll();
    }

    void notificationClosed(uint id, uint) {
        m_shown.remove(id);
        if (id == m_latest)
            m_latest = 0;
    }

private:
    void close(quint32 id) {
        QDBusMessage call = QDBusMessage::createMethodCall(notificationService, notificationPath,
                                                           notificationService,
                                                           QStringLiteral("CloseNotification"));
        call << id;
        // No answer awaited: a server that already closed it may answer with an error.
        QDBusConnection::sessionBus().send(call);
    }

    QSet<quint32> m_shown;
    quint32 m_latest = 0;
    QList<bool> m_unanswered; // the Notify calls not answered yet: withdrawn since?
};

// Owned by the application object, so it goes with it (each test program has one).
QPointer<NotificationTracker>& trackerInstance() {
    static QPointer<NotificationTracker> instance;
    return instance;
}

NotificationTracker* tracker(const QDBusConnection& bus) {
    QPointer<NotificationTracker>& instance = trackerInstance();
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
    notifications->notifying();
    bus.callWithCallback(notify, notifications, SLOT(shown(uint)), SLOT(notShown(QDBusError)));
    // The alert and the notification say the same: once the alert is dismissed, the
    // notification has nothing left to say.
    QObject::connect(Window1::instance()->alert(), &alerte_vek::dismissed, notifications,
                     &NotificationTracker::withdrawAll, Qt::UniqueConnection);
}

void withdraw() {
    if (NotificationTracker* notifications = trackerInstance())
        notifications->withdrawAll();
}

} // namespace DesktopNotification

#include "desktop_notification.moc"
