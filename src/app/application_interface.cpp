#include "app/application_interface.h"

#include "app/activation_token.h"
#include "app/appli.h"
#include "core/clock_sources.h"
#include "main_window/Window1.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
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
    auto* status = new RunStatusInterface(this);
    if (!bus.registerObject(QString::fromLatin1(RunStatusInterface::objectPath), status,
                            QDBusConnection::ExportAllSlots)) {
        bus.unregisterObject(QString::fromLatin1(objectPath));
        return Registration::NoSessionBus;
    }
    if (!bus.registerService(QString::fromLatin1(applicationId))) {
        bus.unregisterObject(QString::fromLatin1(RunStatusInterface::objectPath));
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
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, answerWaitMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void ApplicationInterface::startUpFinished() {
    m_startedUp = true;
    std::vector<Request> waiting;
    waiting.swap(m_waiting);
    for (const Request request : waiting)
        run(request);
    whenNoQuestionWaits(this, [this] {
        std::vector<WaitingAction> actions;
        actions.swap(m_waitingActions);
        for (const WaitingAction& waitingAction : actions) {
            const std::optional<QString> refusal = pressRunButton(
                waitingAction.action, waitingAction.pressTime, waitingAction.comment);
            QDBusConnection::sessionBus().send(
                refusal ? waitingAction.call.createErrorReply(QString::fromLatin1(refusedError),
                                                              *refusal)
                        : waitingAction.call.createReply());
        }
        m_actionsWait = false;
    });
}

void ApplicationInterface::whenNoQuestionWaits(QObject* context, std::function<void()> action) {
    if (!QApplication::activeModalWidget()) {
        action();
        return;
    }
    // Looked at again a few times a second, only while a question of the start-up is open.
    QTimer::singleShot(100, context, [context, action = std::move(action)]() mutable {
        whenNoQuestionWaits(context, std::move(action));
    });
}

namespace {
const QStringList runActionNames{QStringLiteral("depart"), QStringLiteral("intermediaire"),
                                 QStringLiteral("pause"), QStringLiteral("initialiser")};
} // namespace

std::optional<int> ApplicationInterface::runActionOf(const QString& name) {
    const qsizetype index = runActionNames.indexOf(name);
    if (index < 0)
        return std::nullopt;
    return int(index);
}

std::optional<QString> ApplicationInterface::pressRunButton(int action, double pressTime,
                                                            const std::optional<QString>& comment) {
    Window1* window = Window1::instance();
    const auto runAction = static_cast<Window1::RunAction>(action);
    QPushButton* button = runAction == Window1::RunAction::Depart          ? window->bt_depart()
                          : runAction == Window1::RunAction::Intermediaire ? window->intermediaire()
                          : runAction == Window1::RunAction::Pause         ? window->bt_pause()
                                                                           : window->reset();
    const QString caption = button->text();
    switch (window->runAction(runAction, pressTime, comment)) {
    case Window1::ActionAnswer::Done:
        return std::nullopt;
    case Window1::ActionAnswer::ButtonDisabled:
        return QStringLiteral("Le bouton « %1 » ne peut pas être pressé maintenant.").arg(caption);
    case Window1::ActionAnswer::QuestionOpen:
        break;
    }
    return QStringLiteral("Vek Rovuzu attend la réponse à une question : le bouton « %1 » ne "
                          "peut pas être pressé maintenant.")
        .arg(caption);
}

std::optional<QString> ApplicationInterface::askRunningInstance(const QString& action,
                                                                const QVariantList& parameter,
                                                                double pressTime, bool* noProgram) {
    *noProgram = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *noProgram = true;
        return QStringLiteral("Pas de bus de session D-Bus.");
    }
    QVariantMap data = platformDataOfThisStart();
    data.insert(QString::fromLatin1(pressTimeKey), qlonglong(pressTime));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(applicationId), QString::fromLatin1(objectPath),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
    call << action << parameter << data;
    const QDBusMessage reply = bus.call(call, QDBus::Block, answerWaitMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return std::nullopt;
    const QString name = reply.errorName();
    if (name == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        *noProgram = true;
        return QStringLiteral("Vek Rovuzu n'est pas lancé.");
    }
    if (name == QString::fromLatin1(refusedError) ||
        name == QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))
        return reply.errorMessage();
    return QStringLiteral("Vek Rovuzu ne répond pas (%1).").arg(reply.errorMessage());
}

void ApplicationInterface::askRunAction(int action, const QVariantList& parameter,
                                        const QVariantMap& platformData) {
    const QString& name = runActionNames.at(action);
    std::optional<QString> comment;
    const bool takesComment = action == int(Window1::RunAction::Intermediaire);
    if (parameter.size() > (takesComment ? 1 : 0)) {
        refuse(QDBusError::InvalidArgs,
               takesComment
                   ? QStringLiteral("L'action « intermediaire » prend au plus un commentaire.")
                   : QStringLiteral("L'action « %1 » ne prend pas de paramètre.").arg(name));
        return;
    }
    if (!parameter.isEmpty()) {
        if (parameter.front().metaType().id() != QMetaType::QString) {
            refuse(QDBusError::InvalidArgs,
                   QStringLiteral("Le commentaire de « intermediaire » n'est pas un texte."));
            return;
        }
        const QString text = parameter.front().toString();
        if (text.size() > maximumCommentBytes || text.toUtf8().size() > maximumCommentBytes) {
            refuse(QDBusError::InvalidArgs,
                   QStringLiteral("Le commentaire dépasse %1 octets.").arg(maximumCommentBytes));
            return;
        }
        comment = text;
    }
    QString refusal;
    for (const auto& [key, what] :
         {std::pair{activationTokenKey, QStringLiteral("Le jeton d'activation")},
          std::pair{startupIdKey, QStringLiteral("L'identifiant de démarrage")}})
        if (refusal.isEmpty())
            boundedText(platformData, key, what, refusal);
    // The press's time: the caller's reading of the counter, neither in the future nor older
    // than the caller can have taken to reach here; none given, the time the call is handled.
    const double now = MicrosecondCounter::read();
    double pressTime = now;
    const auto entry = platformData.constFind(QString::fromLatin1(pressTimeKey));
    if (refusal.isEmpty() && entry != platformData.cend()) {
        bool number = false;
        double value = 0;
        switch (entry->metaType().id()) {
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
            value = double(entry->toLongLong(&number));
            break;
        case QMetaType::Double:
            value = entry->toDouble(&number);
            number = number && std::isfinite(value) && std::floor(value) == value;
            break;
        default:
            break;
        }
        if (!number)
            refusal = QStringLiteral("Le temps « %1 » n'est pas un nombre entier de "
                                     "microsecondes.")
                          .arg(QString::fromLatin1(pressTimeKey));
        else if (value > now || now - value > oldestPressTimeMicros)
            refusal = QStringLiteral("Le temps « %1 » est hors limites : il doit être passé de "
                                     "moins de %2 secondes.")
                          .arg(QString::fromLatin1(pressTimeKey))
                          .arg(int(oldestPressTimeMicros / 1e6));
        else
            pressTime = value;
    }
    if (!refusal.isEmpty()) {
        refuse(QDBusError::InvalidArgs, refusal);
        return;
    }
    if (m_actionsWait) {
        // Answered once the window is up and the action done, in the order asked.
        if (m_waitingActions.size() >= mostWaitingActions) {
            refuse(QDBusError::LimitsExceeded,
                   QStringLiteral("Trop d'actions attendent la fin du démarrage."));
            return;
        }
        if (calledFromDBus()) {
            setDelayedReply(true);
            m_waitingActions.push_back({action, pressTime, comment, message()});
        }
        return;
    }
    if (const std::optional<QString> why = pressRunButton(action, pressTime, comment))
        if (calledFromDBus())
            sendErrorReply(QString::fromLatin1(refusedError), *why);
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
    if (const std::optional<int> action = runActionOf(actionName)) {
        askRunAction(*action, parameter, platformData);
        return;
    }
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

QString RunStatusInterface::Ligne() const {
    const Window1* window = Window1::instance();
    return window->run().statusLine(window->StaticText2()->text());
}

std::optional<QString> RunStatusInterface::askRunningInstance(bool* noProgram) {
    *noProgram = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        *noProgram = true;
        return std::nullopt;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(ApplicationInterface::applicationId), QString::fromLatin1(objectPath),
        QStringLiteral("org.vekrovuzu.VekRovuzu.Etat"), QStringLiteral("Ligne"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, answerWaitMs);
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
        return reply.arguments().front().toString();
    const QString name = reply.errorName();
    *noProgram = name == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
                 name == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
    return std::nullopt;
}
