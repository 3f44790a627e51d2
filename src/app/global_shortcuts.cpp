#include "app/global_shortcuts.h"

#include "app/application_interface.h"
#include "core/clock_sources.h"
#include "main_window/Window1.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QVariantMap>

namespace {

Q_LOGGING_CATEGORY(shortcutsLog, "vek.shortcuts", QtWarningMsg)

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// One shortcut as the portal takes and gives them: (sa{sv}).
struct Shortcut {
    QString id;
    QVariantMap properties;
};

} // namespace

Q_DECLARE_METATYPE(Shortcut)

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// The portal's session for this program: the version read, a session created, the four
// actions bound, then the presses. Each step is an asynchronous call whose answer comes as a
// Response signal on a request object; any error or refusal ends it quietly.
class PortalShortcuts : public QObject {
    Q_OBJECT
public:
    PortalShortcuts(Window1* window, QDBusConnection bus)
        : QObject(window), m_window(window), m_bus(std::move(bus)) {
        qDBusRegisterMetaType<Shortcut>();
        qDBusRegisterMetaType<QList<Shortcut>>();
    }

    void start() {
        QDBusMessage get = QDBusMessage::createMethodCall(
            portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << shortcutsInterface << QStringLiteral("version");
        whenAnswered(get, [this](const QDBusMessage& reply) {
            const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
            bool number = false;
            const uint version = value.toUInt(&number);
            if (!number || version < 1) {
                end(QStringLiteral("unusable version %1").arg(value.toString()));
                return;
            }
            qCDebug(shortcutsLog) << "portal offers global shortcuts, version" << version;
            createSession();
        });
    }

private slots:
    void response(const QDBusMessage& signal) {
        if (signal.path() != m_request)
            return;
        unsubscribe();
        const uint code = signal.arguments().value(0).toUInt();
        const QVariantMap results =
            qdbus_cast<QVariantMap>(signal.arguments().value(1).value<QDBusArgument>());
        if (code != 0) {
            // 1: the person cancelled, 2: the desktop refused.
            end(QStringLiteral("request answered %1").arg(code));
            return;
        }
        if (m_step == Step::CreatingSession) {
            const QVariant handle = results.value(QStringLiteral("session_handle"));
            m_session = handle.metaType() == QMetaType::fromType<QDBusObjectPath>()
                            ? handle.value<QDBusObjectPath>().path()
                            : handle.toString();
            if (m_session.isEmpty()) {
                end(QStringLiteral("no session handle"));
                return;
            }
            bindShortcuts();
        } else if (m_step == Step::Binding) {
            m_step = Step::Bound;
            const QList<Shortcut> bound = qdbus_cast<QList<Shortcut>>(
                results.value(QStringLiteral("shortcuts")).value<QDBusArgument>());
            for (const Shortcut& shortcut : bound)
                qCDebug(shortcutsLog)
                    << "bound" << shortcut.id
                    << shortcut.properties.value(QStringLiteral("trigger_description")).toString();
        }
    }

    void activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                   const QVariantMap&) {
        if (m_session.isEmpty() || session.path() != m_session)
            return;
        const std::optional<int> action = ApplicationInterface::runActionOf(id);
        if (!action) {
            qCDebug(shortcutsLog) << "unknown shortcut" << id;
            return;
        }
        const double eventClockNow = EventClock::read().monotonic;
        const double counterNow = MicrosecondCounter::read();
        const double pressTime =
            PressTime::counterReadingOf(timestamp, eventClockNow, counterNow).value_or(counterNow);
        // A button that cannot be pressed now stays as it is, without a word: the person is
        // in another program and the window tells what it takes.
        if (const std::optional<QString> refusal =
                ApplicationInterface::pressRunButton(*action, pressTime, std::nullopt))
            qCDebug(shortcutsLog) << id << "refused:" << *refusal;
    }

private:
    enum class Step { ReadingVersion, CreatingSession, Binding, Bound };

    void createSession() {
        m_step = Step::CreatingSession;
        const QString token = newToken();
        QDBusMessage call = QDBusMessage::createMethodCall(
            portalService, portalPath, shortcutsInterface, QStringLiteral("CreateSession"));
        call << QVariantMap{{QStringLiteral("handle_token"), token},
                            {QStringLiteral("session_handle_token"), newToken()}};
        request(call, token);
    }

    void bindShortcuts() {
        m_step = Step::Binding;
        // Listened to before the binding: a press right after it is not missed.
        m_bus.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"),
                      this, SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
        QList<Shortcut> shortcuts;
        for (const GlobalShortcuts::Suggestion& suggestion : GlobalShortcuts::suggestions)
            shortcuts.append(
                {QString::fromLatin1(suggestion.id),
                 {{QStringLiteral("description"), QString::fromUtf8(suggestion.description)},
                  {QStringLiteral("preferred_trigger"), QString::fromLatin1(suggestion.trigger)}}});
        const QString token = newToken();
        QDBusMessage call = QDBusMessage::createMethodCall(
            portalService, portalPath, shortcutsInterface, QStringLiteral("BindShortcuts"));
        call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts)
             << parentWindow() << QVariantMap{{QStringLiteral("handle_token"), token}};
        request(call, token);
    }

    // Sends a call that the portal answers with a request object, listening to that object's
    // Response before the call goes: the portal may answer before the call returns. Portals
    // older than the handle_token option make up their own path, listened to once known.
    void request(const QDBusMessage& call, const QString& token) {
        QString sender = m_bus.baseService();
        sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString predicted =
            portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
        subscribe(predicted);
        whenAnswered(call, [this, predicted](const QDBusMessage& reply) {
            const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
            // Still awaited under the predicted path, which is not the portal's.
            if (m_request == predicted && !path.isEmpty() && path != predicted) {
                unsubscribe();
                subscribe(path);
            }
        });
    }

    void subscribe(const QString& path) {
        m_request = path;
        m_bus.connect(portalService, m_request, requestInterface, QStringLiteral("Response"), this,
                      SLOT(response(QDBusMessage)));
    }
    void unsubscribe() {
        if (m_request.isEmpty())
            return;
        m_bus.disconnect(portalService, m_request, requestInterface, QStringLiteral("Response"),
                         this, SLOT(response(QDBusMessage)));
        m_request.clear();
    }

    template <typename Answered> void whenAnswered(const QDBusMessage& call, Answered answered) {
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, watcher, answered](QDBusPendingCallWatcher*) {
                    watcher->deleteLater();
                    const QDBusMessage reply = watcher->reply();
                    if (reply.type() != QDBusMessage::ReplyMessage) {
                        end(reply.errorName() + QLatin1Char(' ') + reply.errorMessage());
                        return;
                    }
                    answered(reply);
                });
    }

    // Nothing more is asked of the portal, and nothing it sends is taken.
    void end(const QString& why) {
        qCDebug(shortcutsLog) << "no global shortcuts:" << why;
        unsubscribe();
        m_session.clear();
        deleteLater();
    }

    // The window the desktop's dialog for the shortcuts may stand over: known under X11 only.
    QString parentWindow() const {
        if (QGuiApplication::platformName() != QStringLiteral("xcb") || !m_window->isVisible())
            return {};
        return QStringLiteral("x11:%1").arg(quint64(m_window->winId()), 0, 16);
    }

    static QString newToken() {
        return QStringLiteral("vekrovuzu%1").arg(QRandomGenerator::global()->generate());
    }

    Window1* m_window;
    QDBusConnection m_bus;
    Step m_step = Step::ReadingVersion;
    QString m_request; // the request whose Response is awaited
    QString m_session;
};

} // namespace

namespace GlobalShortcuts {

void install(Window1* window) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    (new PortalShortcuts(window, bus))->start();
}

} // namespace GlobalShortcuts

#include "global_shortcuts.moc"
