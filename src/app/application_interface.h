#pragma once

#include "desktop/application_id.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

class appli;

// The desktop's application interface on the D-Bus session bus: "preferences" asked through
// ActivateAction opens the preferences dialog; Activate and Open bring the main window to the
// front. The actions "depart", "intermediaire" (with an optional comment), "pause" and
// "initialiser" press the run's buttons without bringing anything to the front, dated by the
// platform data's "press-time-us" (the counter, CLOCK_BOOTTIME in microseconds) when given.
// Without a session bus the program runs on without it.
//
// Whoever shares the session bus can call it, so it takes only what it needs: an activation
// token or a start-up id of at most 4 KiB, no files to open, no other action, and no parameter
// for "preferences"; anything else is refused with a D-Bus error. However many calls come, it
// keeps one token and at most one waiting request of each kind.
class ApplicationInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    static constexpr const char* applicationId = DesktopIdentity::applicationId;
    static constexpr const char* objectPath = "/org/vekrovuzu/VekRovuzu";

    explicit ApplicationInterface(appli& application, QObject* parent = nullptr);

    enum class Registration { Registered, NoSessionBus, AlreadyRunning };
    // Registers the name and the object. When another process of the same user holds the
    // name, nothing is registered: that process is the one to use.
    Registration registerOnSessionBus(QDBusConnection bus = QDBusConnection::sessionBus());
    // Brings the main window of the process that holds the name to the front, restored if it
    // was minimised, or opens its preferences; passes on this start's activation token or
    // start-up id, so the desktop lets the window come to the front.
    static bool activateRunningInstance(bool preferences = false);
    // Requests that arrive while the start-up still runs (its font question, say) wait for
    // this call, so that the preferences dialog never shows values that were never loaded.
    void startUpFinished();

    // The run actions' names, as D-Bus and the command line know them.
    static std::optional<int> runActionOf(const QString& name);
    // The longest comment an action takes, in bytes of UTF-8, and how old its time may be.
    static constexpr qsizetype maximumCommentBytes = 64 * 1024;
    static constexpr double oldestPressTimeMicros = 30e6;
    static constexpr const char* pressTimeKey = "press-time-us";
    static constexpr const char* refusedError = "org.vekrovuzu.VekRovuzu.Error.Refused";
    // Asks the program that holds the name for a run action; empty when it was done, else the
    // French reason. `noProgram` is set when no program holds the name.
    static std::optional<QString> askRunningInstance(const QString& action,
                                                     const QVariantList& parameter,
                                                     double pressTime, bool* noProgram);
    // Runs `action` once no question of this program waits for its answer (the welcome window
    // of a start, the font question), at once when none does.
    static void whenNoQuestionWaits(QObject* context, std::function<void()> action);
    // Presses the button of a run action now in this program; empty when done, else why not.
    static std::optional<QString> pressRunButton(int action, double pressTime,
                                                 const std::optional<QString>& comment);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& actionName, const QVariantList& parameter,
                        const QVariantMap& platformData);

private:
    enum class Request { RaiseMainWindow, OpenPreferences };
    // Keeps the call's activation token and runs the request now, or once the start-up has
    // finished; refuses the call instead when its platform data is not what it takes.
    void ask(Request request, const QVariantMap& platformData);
    void run(Request request);
    void refuse(QDBusError::ErrorType error, const QString& message);
    void askRunAction(int action, const QVariantList& parameter, const QVariantMap& platformData);
    struct WaitingAction {
        int action;
        double pressTime;
        std::optional<QString> comment;
        QDBusMessage call;
    };
    static constexpr std::size_t mostWaitingActions = 16;
    std::vector<WaitingAction> m_waitingActions;
    // Until the start-up is over and no question of it is open, actions wait.
    bool m_actionsWait = true;

    appli& m_application;
    bool m_startedUp = false;
    // Requests waiting for the end of the start-up, each at most once, in the order last asked.
    std::vector<Request> m_waiting;
    // The latest token the desktop gave, spent by the next request that activates a window.
    QByteArray m_activationToken;
};

// The run's state for scripts and status bars, read by `vek-rovuzu --etat`: one line, as
// TimingRun::statusLine gives it.
class RunStatusInterface : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vekrovuzu.VekRovuzu.Etat")
public:
    static constexpr const char* objectPath = "/org/vekrovuzu/VekRovuzu/Etat";
    using QObject::QObject;
    // The line of the program that holds the name; empty with `noProgram` set when no program
    // does, empty alone when it does not answer.
    static std::optional<QString> askRunningInstance(bool* noProgram);

public slots:
    QString Ligne() const;
};
