#include "app/application_interface.h"

#include "app/activation_token.h"
#include "app/appli.h"
#include "main_window/Window1.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <algorithm>
#include <climits>
#include <dlfcn.h>
#include <utility>

namespace {
// libdbus stops reading a connection while more than 63 MiB of the messages it received (or
// 4096 of their file descriptors) are still held, and reads again once enough are freed. Qt
// 6.4 frees a method call in the thread of the object it called, the main thread here, so
// libdbus asks from there for Qt's socket notifier to be enabled again; Qt refuses a notifier
// of its D-Bus thread ("QSocketNotifier: Socket notifiers cannot be enabled or disabled from
// another thread") and the connection is never read again: one 64 MiB call made the program
// deaf for good. With no pause there is nothing to resume. The calls are those of the libdbus
// Qt runs on, already loaded; without them the limits stay as they were.
void neverPauseReading(const QDBusConnection& bus) {
    void* libdbus = ::dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NOLOAD);
    if (!libdbus)
        return;
    using SetLimit = void (*)(void* connection, long limit);
    for (const char* name :
         {"dbus_connection_set_max_received_size", "dbus_connection_set_max_received_unix_fds"})
        if (const auto setLimit = reinterpret_cast<SetLimit>(::dlsym(libdbus, name)))
            setLimit(bus.internalPointer(), LONG_MAX);
    ::dlclose(libdbus);
}

const QString activationTokenKey = QStringLiteral("activation-token");
const QString startupIdKey = QStringLiteral("desktop-startup-id");

// The UTF-8 bytes of a text entry of the platform data, empty when there is none; `refusal`
// says why an entry that is not a text of at most ActivationToken::maximumBytes is refused.
QByteArray boundedText(const QVariantMap& platformData, const QString& key, const QString& what,
                       QString& refusal) {
    const auto entry = platformData.constFind(key);
    if (entry == platformData.cend())
        return {};
    if (entry->metaType().id() != QMetaType::QString) {
        refusal = QStringLiteral("%1 n'est pas un texte.").arg(what);
        return {};
    }
    const QString text = entry->toString();
    // A UTF-16 unit takes at least one byte in UTF-8: a long text is refused unconverted.
    const QByteArray bytes =
        text.size() <= ActivationToken::maximumBytes ? text.toUtf8() : QByteArray();
    if (text.size() > ActivationToken::maximumBytes ||
        bytes.size() > ActivationToken::maximumBytes) {
        refusal =
            QStringLiteral("%1 dépasse %2 octets.").arg(what).arg(ActivationToken::maximumBytes);
        return {};
    }
    return bytes;
}

// An unknown action's name as the error message quotes it: its beginning only.
QString quotedName(const QString& name) {
    constexpr qsizetype shown = 64;
    if (name.size() <= shown)
        return name;
    const qsizetype cut = name.at(shown - 1).isHighSurrogate() ? shown - 1 : shown;
    return name.left(cut) + QChar(0x2026);
}

// How long a second start waits for the first one to answer before saying it does not.
constexpr int answerWaitMs = 10000;

// The desktop's tokens for this start, as the freedesktop application interface names them;
// values the running program would refuse are left out.
QVariantMap platformDataOfThisStart() {
    QVariantMap data;
    for (const auto& [variable, key] : {std::pair{"XDG_ACTIVATION_TOKEN", activationTokenKey},
                                        std::pair{"DESKTOP_STARTUP_ID", startupIdKey}}) {
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty() && value.size() <= ActivationToken::maximumBytes)
            data.insert(key, QString::fromUtf8(value));
    }
    return data;
}
} // namespace

ApplicationInterface::ApplicationInterface(appli& application, QObject* parent)
    : QObject(parent), m_application(application) {}

ApplicationInterface::Registration ApplicationInterface::registerOnSessionBus(QDBusConnection bus) {
    if (!bus.isConnected())
        return Registration::NoSessionBus;
    neverPauseReading(bus);
    if (!bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAllSlots))
        return Registration::NoSessionBus;
    if (!bus.registerService(QString::fromLatin1(applicationId))) {
        bus.unregisterObject(QString::fromLatin1(objectPath));
        return Registration::AlreadyRunning;
    }
    return Registration::Registered;
}

bool ApplicationInterface::activateRunningInstance(bool preferences) {
    // One call, without asking the first program to describe itself first: a program that
    // holds the name but does not answer (stopped, hung) costs one wait, not two.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(applicationId), QString::fromLatin1(objectPath),
        QStringLiteral("org.freedesktop.Application"),
        preferences ? QStringLiteral("ActivateAction") : QStringLiteral("Activate"));
    if (preferences)
        call << QStringLiteral("preferences") << QVariantList() << platformDataOfThisStart();
    else
        call << platformDataOfThisStart();
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, answerWaitMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void ApplicationInterface::startUpFinished() {
    m_startedUp = true;
    std::vector<Request> waiting;
    waiting.swap(m_waiting);
    for (const Request request : waiting)
        run(request);
}

void ApplicationInterface::ask(Request request, const QVariantMap& platformData) {
    QString refusal;
    const QByteArray token = boundedText(platformData, activationTokenKey,
                                         QStringLiteral("Le jeton d'activation"), refusal);
    // The start-up id is only checked: the program has no use for it.
    if (refusal.isEmpty())
        boundedText(platformData, startupIdKey, QStringLiteral("L'identifiant de démarrage"),
                    refusal);
    if (!refusal.isEmpty()) {
        refuse(QDBusError::InvalidArgs, refusal);
        return;
    }
    if (!token.isEmpty())
        m_activationToken = token;
    if (m_startedUp) {
        run(request);
        return;
    }
    std::erase(m_waiting, request);
    m_waiting.push_back(request);
}

void ApplicationInterface::run(Request request) {
    const QByteArray token = std::exchange(m_activationToken, QByteArray());
    ActivationToken::presentWhile(token, [this, request] {
        if (request == Request::OpenPreferences) {
            m_application.HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("pref"));
            return;
        }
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

void ApplicationInterface::refuse(QDBusError::ErrorType error, const QString& message) {
    if (calledFromDBus())
        sendErrorReply(error, message);
}

void ApplicationInterface::Activate(const QVariantMap& platformData) {
    ask(Request::RaiseMainWindow, platformData);
}

void ApplicationInterface::Open(const QStringList& uris, const QVariantMap& platformData) {
    if (!uris.isEmpty()) {
        refuse(QDBusError::NotSupported, QStringLiteral("Vek Rovuzu n'ouvre pas de fichiers."));
        return;
    }
    ask(Request::RaiseMainWindow, platformData);
}

void ApplicationInterface::ActivateAction(const QString& actionName, const QVariantList& parameter,
                                          const QVariantMap& platformData) {
    if (actionName != QStringLiteral("preferences")) {
        refuse(QDBusError::NotSupported,
               QStringLiteral("Action inconnue : « %1 »").arg(quotedName(actionName)));
        return;
    }
    if (!parameter.isEmpty()) {
        refuse(QDBusError::InvalidArgs,
               QStringLiteral("L'action « preferences » ne prend pas de paramètre."));
        return;
    }
    ask(Request::OpenPreferences, platformData);
}
