#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The rules of a timing run, with no window: the mode, the phase, the counter readings and
// the run numbers, and what each of the user's actions and each display tick does to them.
// The window shows a run; it decides nothing itself.

enum class RunMode { Chronometre, Timer };

// Ready: nothing run yet, or put back to zero. Running, Paused. Stopped: a run ended by the
// user. Ended: a countdown that ran out; the default mark stays on Intermédiaire, disabled.
enum class RunPhase { Ready, Running, Paused, Stopped, Ended };

// The countdown's setting, in whole seconds, kept as the two texts the program stores: the
// setting of the next run, "0" until one is set, and the setting kept between sessions, which
// a preferences file may hold as any text.
class CountdownSetting {
public:
    static constexpr qint32 smallest = 5;
    static constexpr qint32 largest = 3596400; // 999 hours
    static constexpr qint32 whenNoneSet = 300;

    QString StaticText1 = QStringLiteral("0");
    QString Preference_vek_Timer = QStringLiteral("préftemps");

    // Both texts at once, as a start-up or a preferences file sets them.
    void setBoth(const QString& text);
    // Both texts set to a number of seconds, as an arrow or a limit sets them.
    void setSeconds(qint32 seconds);
    // The next run's setting: the number at the start of StaticText1.
    qint32 seconds() const;
    // The next run's setting as the display and a countdown's start row show it.
    QString text() const;
    // The kept setting becomes the next run's again (a reset, a new countdown).
    void restoreKept();
    // The switch to Timer mode: the kept setting, or the one used when none was ever set.
    void chooseForTimerMode();

    // One arrow step: a second, a minute with the command key (tested first), an hour with the
    // option key. Taken within the limits (true); beyond them refused, the setting unchanged.
    static qint64 stepSize(bool commandKey, bool optionKey);
    bool step(int direction, bool commandKey, bool optionKey);
    // What a step beyond a limit says.
    static QString limitMessage(int direction);
};

// What the controls of a run show in a phase: the phase × control table.
struct RunControls {
    enum class DefaultButton { Depart, Intermediaire, Reset };
    QString departCaption;
    QString pauseCaption;
    bool pauseEnabled;
    bool intermediaireEnabled;
    bool clearListEnabled;
    bool modeSwitchEnabled;
    bool arrowsEnabled;
    bool arrowsShown;
    DefaultButton defaultButton;
    QString groupCaption;
    bool ticking;
};

// The state of a run. The counter readings are microseconds of the monotonic counter. The
// run numbers are 0 until a start-up sets them.
struct RunState {
    RunMode mode = RunMode::Chronometre;
    RunPhase phase = RunPhase::Ready;
    double depart_micro = 0;        // origin of the running time
    double temps_precedent = 0;     // reading of the previous recorded time
    double Temps_nouveau = 0;       // most recent reading taken for a running-time text
    qint32 no_de_intermediaire = 0; // number of the next intermediate time
    double depart_timer = 0;        // countdown length of the current run, seconds
    double temps_timer = 0;         // remaining countdown as last computed, seconds
    qint32 no_de_chrono = 0;        // run number written into start, stop and end rows
    double pour_pause = 0;          // pause-start reading, then the pause's length
    double lastPress = 0;           // reading of the last press recorded (start, lap, pause...)
    CountdownSetting setting;
    QString preftexteligne = QStringLiteral("Temps intermédiaire "); // intermediate label
};

// What an operation asks of the window. The window applies the fields in the order they are
// declared here, so a new field goes where it is to be applied.
struct RunOutcome {
    bool handled = true; // false: the action changes nothing now; the window applies none of it
    bool withdrawNotification = false; // the desktop's notice of an ended countdown
    bool hideAlertFirst = false;       // the countdown's alert put away (a reset, a mode chosen)
    bool hideQuestionFirst = false;    // the question for the alert's message put away
    bool focusCommentFirst = false;    // so that no control this action disables keeps the focus
    bool controlsChanged = false;
    std::optional<QString> display;
    int beeps = 0;
    bool countdownEnded = false; // the alert, and the desktop's notice when not active
    QList<QStringList> rows;     // each row: its label, then the cells set, in order
    bool selectLastRow = false;
    bool clearComment = false;
    bool focusComment = false;
    bool repaintDisplay = false;
    bool askAlertMessage = false; // the question for the alert's message
    bool hideAlertLast = false;   // the countdown's alert put away (a start, a stop)
    double sleepUntil = 0;        // a tick: the earliest reading at which one can matter
    QString limitMessage;         // an arrow refused at a limit
};

// What is set on a run from outside it, between its operations: at start-up from the
// preferences, by the preferences dialog. Each field given is applied, the others left as
// they are; the run's times and phase are its own and are never set from outside.
struct RunConfiguration {
    std::optional<RunMode> mode;
    std::optional<QString> countdownSetting;  // the next run's setting and the kept one, seconds
    std::optional<QString> intermediateLabel; // the label of intermediate times
    std::optional<qint32> runNumber;          // the next run's number
    std::optional<qint32> intermediateNumber; // the next intermediate time's number
};

class TimingRun {
public:
    // A run that starts from `state`: a fresh one by default; a test may give any state.
    explicit TimingRun(const RunState& state = RunState()) : m_state(state) {}

    const RunState& state() const { return m_state; }
    void configure(const RunConfiguration& configuration);

    RunControls controls() const;
    static RunControls controlsFor(const RunState& state);

    // The user's presses. `at` is the counter reading of the moment the control was pressed,
    // which may be some time before the press is handled; a press is never dated before the
    // last one recorded. The run reads no clock for them.
    // Départ, or Stop during a run; `comment` is the comment field's text.
    RunOutcome departPressed(double at, const QString& comment, bool askForAlertMessage);
    RunOutcome pausePressed(double at);
    RunOutcome intermediate(double at, const QString& comment);
    RunOutcome reset(double at);
    // One display tick; `display` is the text shown now.
    RunOutcome tick(const QString& display);
    RunOutcome chooseMode(RunMode mode);
    // An arrow step; refused beyond a limit (handled false, the limit's message given).
    RunOutcome stepSetting(int direction, bool commandKey, bool optionKey);
    // After a refused step: the setting put at the limit it passed, one beep, the message.
    RunOutcome settleAtLimit(int direction);
    // One line for scripts and status bars: the phase (pret, en-marche, en-pause, arrete,
    // termine), the mode (chronometre, timer), the running time as `displayed`, and the number
    // of the run in progress or last ended (of the next one before any), blank-separated.
    QString statusLine(const QString& displayed) const;
    // The list was cleared: the next run is run 1.
    void restartNumbering() { m_state.no_de_chrono = 1; }

    // Running time with its hundredths cut at a counter reading, which it keeps: elapsed in
    // Chronomètre mode, remaining in Timer mode.
    QString Nouv_calcul_temps(double reading);
    // "+  " and the time from the previous recorded reading to the last one taken, to the
    // nearest hundredth; the last one becomes the previous.
    QString Calcule_difference();

private:
    bool chronometre() const { return m_state.mode == RunMode::Chronometre; }
    // The reading a press is recorded at: never before the last press recorded.
    double pressReading(double at);
    void closePauseBeforeEnding(double at);
    void addEndOfRunRows(RunOutcome& outcome) const;
    QString commentRowText(qint32 number, const QString& comment) const;
    RunOutcome endCountdown();

    RunState m_state;
};
