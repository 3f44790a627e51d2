/*
 * Carries a chronometer or a countdown through its phases and turns presses and ticks into a
 * RunOutcome for the window to apply. Running time is not added up but measured from depart_micro,
 * which moves forward by the length of a pause when the pause closes. Readings of presses go
 * through pressReading, then Nouv_calcul_temps, which stores the reading that Calcule_difference
 * needs, so those two must be called in that order. Ticks read the counter themselves and add no
 * row until a countdown runs out.
 */
#include "core/timing_run.h"

#include "core/Methodes.h"
#include "core/clock_sources.h"
#include "core/numbers.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

using Methodes::regle_timer;

namespace {

constexpr double microsPerSecond = 1000000;
const QString caption_depart = QStringLiteral("Départ");
const QString caption_stop = QStringLiteral("Stop");
const QString caption_pause = QStringLiteral("Pause");
const QString caption_reprendre = QStringLiteral("Reprendre");
const QString separatorRow = QStringLiteral("--------------------------------------");
const QString startCaption = QStringLiteral("Etiquette pour le temps de départ");
const QString intermediateCaption = QStringLiteral("Etiquette pour le temps intermédiaire  ");

QString timeOfDay(const QDateTime& moment) {
    return WallClock::longTimeText(moment);
}

} // namespace

// ---- the countdown setting ----

void CountdownSetting::setBoth(const QString& text) {
    StaticText1 = text;
    Preference_vek_Timer = text;
}

void CountdownSetting::setSeconds(qint32 seconds) {
    setBoth(QString::number(seconds));
}

qint32 CountdownSetting::seconds() const {
    return Numbers::wholeNumberAtStart(StaticText1);
}

QString CountdownSetting::text() const {
    return regle_timer(seconds());
}

void CountdownSetting::restoreKept() {
    // Parsing and rewriting leaves StaticText1 as plain digits even when the kept text holds more
    // than a number. Preference_vek_Timer itself is not changed.
    StaticText1 = QString::number(Numbers::wholeNumberAtStart(Preference_vek_Timer));
}

void CountdownSetting::chooseForTimerMode() {
    // The test compares text, not value: exactly "0" means nothing was set, and both texts then
    // become "300". With other text, the kept setting replaces StaticText1.
    if (StaticText1 != QStringLiteral("0"))
        restoreKept();
    else
        setSeconds(whenNoneSet);
}

qint64 CountdownSetting::stepSize(bool commandKey, bool optionKey) {
    return commandKey ? 60 : optionKey ? 3600 : 1;
}

bool CountdownSetting::step(int direction, bool commandKey, bool optionKey) {
    // 64-bit so that a hand-edited setting near the 32-bit limit cannot overflow.
    const qint64 s = qint64(seconds()) + direction * stepSize(commandKey, optionKey);
    // Only the limit in the direction of the step is tested, so a setting outside the range can
    // still be stepped back towards it. From 5, one second down gives 4 and is refused; from
    // 3596000, an hour up gives 3599600 and is refused too.
    const bool accepted = direction > 0 ? s <= largest : s >= smallest;
    if (!accepted)
        return false;
    // The cast loses nothing: an accepted upward step is at most largest, and an accepted downward
    // one is at least smallest and no greater than the 32-bit value it came from.
    setSeconds(qint32(s));
    return true;
}

QString CountdownSetting::limitMessage(int direction) {
    return direction > 0 ? QStringLiteral("Le temps maximum pour le timer est 999 heures!")
                         : QStringLiteral("Le temps minimum pour le timer est  5 secondes!");
}

// ---- the controls of each phase ----

RunControls TimingRun::controls() const {
    return controlsFor(m_state);
}

RunControls TimingRun::controlsFor(const RunState& state) {
    using D = RunControls::DefaultButton;
    const bool timer = state.mode == RunMode::Timer;
    const QString nextIntermediate =
        intermediateCaption + QString::number(state.no_de_intermediaire);
    switch (state.phase) {
    case RunPhase::Running:
    // Both phases of a run share one row of the table. A pause changes just the pause button's
    // caption, the intermediate button and the ticking.
    case RunPhase::Paused: {
        const bool running = state.phase == RunPhase::Running;
        return {
            .departCaption = caption_stop,
            .pauseCaption = running ? caption_pause : caption_reprendre,
            .pauseEnabled = true,
            .intermediaireEnabled = running,
            .clearListEnabled = false,
            .modeSwitchEnabled = false,
            .arrowsEnabled = !timer,
            .arrowsShown = timer,
            .defaultButton = D::Intermediaire,
            .groupCaption = nextIntermediate,
            .ticking = running,
        };
    }
    // Differs from Stopped in two fields: the default button stays where it was during the run,
    // and the group caption still gives the next intermediate number.
    case RunPhase::Ended:
        return {
            .departCaption = caption_depart,
            .pauseCaption = caption_pause,
            .pauseEnabled = false,
            .intermediaireEnabled = false,
            .clearListEnabled = true,
            .modeSwitchEnabled = true,
            .arrowsEnabled = true,
            .arrowsShown = timer,
            .defaultButton = D::Intermediaire,
            .groupCaption = nextIntermediate,
            .ticking = false,
        };
    case RunPhase::Stopped:
        return {
            .departCaption = caption_depart,
            .pauseCaption = caption_pause,
            .pauseEnabled = false,
            .intermediaireEnabled = false,
            .clearListEnabled = true,
            .modeSwitchEnabled = true,
            .arrowsEnabled = true,
            .arrowsShown = timer,
            .defaultButton = D::Reset,
            .groupCaption = startCaption,
            .ticking = false,
        };
    case RunPhase::Ready:
        // Leaves the switch for the return below, which therefore also gives the function a value
        // on its last path.
        break;
    }
    return {
        .departCaption = caption_depart,
        .pauseCaption = caption_pause,
        .pauseEnabled = false,
        .intermediaireEnabled = false,
        .clearListEnabled = true,
        .modeSwitchEnabled = true,
        .arrowsEnabled = true,
        .arrowsShown = timer,
        .defaultButton = D::Depart,
        .groupCaption = startCaption,
        .ticking = false,
    };
}

// ---- running-time texts ----

QString TimingRun::Nouv_calcul_temps(double reading) {
    // Stored before anything is computed, because Calcule_difference takes its end point from
    // here.
    m_state.Temps_nouveau = reading;
    const qint64 elapsed = Methodes::toWholeNumber(reading - m_state.depart_micro);
    // A countdown subtracts the elapsed time from the run's whole length. With depart_timer 300
    // and a reading 12.5 s after depart_micro, the value is 300000000 - 12500000 = 287500000
    // microseconds; a chronometer would give 12500000.
    const qint64 value =
        m_state.mode == RunMode::Timer
            ? Methodes::toWholeNumber(m_state.depart_timer * microsPerSecond) - elapsed
            : elapsed;
    return Methodes::runningTimeText(value);
}

QString TimingRun::Calcule_difference() {
    const qint64 difference =
        Methodes::toWholeNumber(m_state.Temps_nouveau - m_state.temps_precedent);
    // Moving the reference makes the next difference start here, so a second call without a new
    // reading would give zero. After readings at 10 s and 14.25 s, the second call reports 4.25 s.
    m_state.temps_precedent = m_state.Temps_nouveau;
    return QStringLiteral("+  ") + Methodes::roundedTimeText(difference);
}

// ---- helpers ----

QString TimingRun::commentRowText(qint32 number, const QString& comment) const {
    return QString::number(number) + QStringLiteral(": ") + comment;
}

void TimingRun::addEndOfRunRows(RunOutcome& outcome) const {
    // The blank row comes last and is the one selected, so callers must add the run's own row
    // first.
    outcome.rows << QStringList{separatorRow} << QStringList{QString()};
    outcome.selectLastRow = true;
}

double TimingRun::pressReading(double at) {
    // Presses are handled in the order they were made, but one may be dated by its input event
    // and the one before it by the moment it was handled: the later press never goes before
    // the earlier one, so rows stay in order and no difference is negative.
    m_state.lastPress = std::max(at, m_state.lastPress);
    // With the last press recorded at 10200000, a press dated 10150000 is recorded at 10200000 as
    // well, and the difference between them is zero.
    return m_state.lastPress;
}

void TimingRun::closePauseBeforeEnding(double at) {
    // A stop or a reset while paused first closes the pause as a resume would, so that the
    // time spent paused stays out of the running time it records.
    if (m_state.phase != RunPhase::Paused)
        return;
    // The field changes meaning here, from the reading at which the pause began to its length. For
    // a run started at 0 s, paused at 10 s and stopped at 25 s, the length is 15 s, the origin
    // moves to 15 s and the running time comes out as 10 s.
    m_state.pour_pause = at - m_state.pour_pause;
    m_state.depart_micro += m_state.pour_pause;
}

// ---- start and stop ----

RunOutcome TimingRun::departPressed(double at, const QString& comment, bool askForAlertMessage) {
    RunState& s = m_state;
    const double t = pressReading(at);
    // The time of day goes into row texts alone. Durations come from the counter readings, so
    // setting the computer's clock during a run does not alter them.
    const QDateTime now = WallClock::now();
    RunOutcome o;
    o.controlsChanged = true;
    o.hideAlertLast = true;
    // Taken before the counter is advanced below, so the labels carry this run's number.
    const QString n = QString::number(s.no_de_chrono);

    // A press in Ready, Stopped or Ended starts a run; in the other two phases it stops one.
    if (s.phase != RunPhase::Running && s.phase != RunPhase::Paused) {
        // The last countdown's end is old news once a new run starts.
        o.withdrawNotification = true;
        // All three readings start equal, so the running time begins at zero and the first
        // difference is measured from the start.
        s.depart_micro = s.temps_precedent = s.Temps_nouveau = t;
        s.no_de_intermediaire = 1;
        // The length is copied into the run, so a later change to the setting does not alter a
        // countdown already under way.
        s.depart_timer = Numbers::leadingNumber(s.setting.StaticText1);
        s.temps_timer = s.depart_timer;
        o.focusCommentFirst = true;
        s.phase = RunPhase::Running;
        if (s.mode == RunMode::Timer) {
            if (!comment.isEmpty()) {
                o.rows << QStringList{commentRowText(s.no_de_chrono, comment)};
                o.clearComment = true;
            } else {
                s.setting.restoreKept();
                o.rows << QStringList{QStringLiteral("Temps de départ ") + n + QStringLiteral(":"),
                                      s.setting.text()};
                o.selectLastRow = true;
            }
            o.focusComment = true;
            // A countdown uses up its number at the start, while a chronometer keeps it until the
            // stop. statusLine allows for this.
            ++s.no_de_chrono;
            o.askAlertMessage = askForAlertMessage;
        } else {
            const QString label = !comment.isEmpty()
                                      ? commentRowText(s.no_de_chrono, comment)
                                      : QStringLiteral("Chronomètre ") + n +
                                            QStringLiteral(", départ à: ") + timeOfDay(now);
            o.rows << QStringList{label, QStringLiteral("0:00:00:00")};
            // The comment field is cleared and focused only when its text went into the row.
            o.clearComment = o.focusComment = !comment.isEmpty();
            o.selectLastRow = true;
        }
        return o;
    }

    // Must come before the phase changes, since it acts only while the phase is Paused, and before
    // Nouv_calcul_temps, which measures from the origin it moves.
    closePauseBeforeEnding(t);
    s.phase = RunPhase::Stopped;
    if (chronometre()) {
        o.display = Nouv_calcul_temps(t);
        QString label;
        if (!comment.isEmpty()) {
            label = commentRowText(s.no_de_chrono, comment);
            o.clearComment = true;
        } else {
            label = QStringLiteral("Chronomètre ") + n + QStringLiteral(", temps final:");
        }
        o.focusComment = true;
        ++s.no_de_chrono;
        // The difference runs to the reading Nouv_calcul_temps stored a few lines above.
        o.rows << QStringList{label, *o.display, Calcule_difference()};
    } else {
        o.display = Nouv_calcul_temps(t);
        const QString label = QStringLiteral("Timer stoppé à ") + timeOfDay(now);
        // No third cell and no new number here: the countdown's number was already advanced when
        // it started.
        o.rows << QStringList{label, *o.display};
    }
    addEndOfRunRows(o);
    return o;
}

// ---- display tick and countdown end ----

RunOutcome TimingRun::tick(const QString& display) {
    RunState& s = m_state;
    RunOutcome o;
    if (s.phase != RunPhase::Running) {
        o.handled = false; // a tick that comes after the run's end changes nothing
        return o;
    }
    if (chronometre()) {
        const double t = MicrosecondCounter::read();
        const double elapsed = (t - s.depart_micro) / microsPerSecond;
        const QString text = regle_timer(elapsed);
        // An unchanged text leaves display unset, so the window is not asked to show the same text
        // again.
        if (text != display)
            o.display = text;
        // Nothing changes before the next whole second.
        o.sleepUntil = s.depart_micro + (std::floor(elapsed) + 1) * microsPerSecond;
        return o;
    }
    if (s.temps_timer > 0) {
        const double t = MicrosecondCounter::read();
        // Worked out afresh from the origin instead of reduced tick by tick, so late or missed
        // ticks add no error.
        s.temps_timer = s.depart_timer - (t - s.depart_micro) / microsPerSecond;
        if (s.temps_timer > 0) {
            // The remaining time rounded up to the whole second: the setting itself right after
            // the start, 0:00:01:00 through the last second.
            const double shown = std::ceil(s.temps_timer);
            const QString text = regle_timer(shown);
            if (text != display)
                o.display = text;
            // The next change is the remaining time reaching the whole second below; the last
            // one is the end of the whole setting.
            o.sleepUntil = s.depart_micro + (s.depart_timer - (shown - 1)) * microsPerSecond;
            return o;
        }
    }
    // The whole setting has run (a countdown of 0 s ends at its first tick).
    return endCountdown();
}

RunOutcome TimingRun::endCountdown() {
    // The time of day is needed only for the end row, so only the end takes it.
    const QDateTime now = WallClock::now();
    RunOutcome o;
    o.controlsChanged = true;
    m_state.phase = RunPhase::Ended;
    // Set to zero outright, because the tick that notices the end may come some time after it.
    o.display = regle_timer(0);
    o.beeps = 3;
    o.countdownEnded = true;
    o.rows << QStringList{QStringLiteral("Timer ") + QString::number(m_state.no_de_chrono) +
                          QStringLiteral(", temps écoulé à  ") + timeOfDay(now)};
    addEndOfRunRows(o);
    return o;
}

// ---- intermediate times ----

RunOutcome TimingRun::intermediate(double at, const QString& comment) {
    RunState& s = m_state;
    const double t = pressReading(at);
    RunOutcome o;
    o.controlsChanged = true; // the group's caption gives the next number
    // Kept aside because both the label and the test for a third cell need the number before it is
    // advanced.
    const qint32 n = s.no_de_intermediaire;
    QString label;
    if (!comment.isEmpty()) {
        label = commentRowText(n, comment);
        o.clearComment = true;
    } else {
        label = s.preftexteligne + QStringLiteral(" ") + QString::number(n) + QStringLiteral(":");
    }
    o.focusComment = true;
    QStringList row{label, Nouv_calcul_temps(t)};
    // The first row has two cells, as its difference would only be the time since the start. With
    // presses at 10 s and 14 s, the second row gains a third cell of 4 s.
    if (n > 1)
        row << Calcule_difference();
    else
        Calcule_difference(); // moves the reference so the second time measures from the first
    o.rows << row;
    o.selectLastRow = true;
    ++s.no_de_intermediaire;
    return o;
}

// ---- pause and resume ----

RunOutcome TimingRun::pausePressed(double at) {
    const QDateTime now = WallClock::now();
    RunState& s = m_state;
    RunOutcome o;
    const QString who = chronometre() ? QStringLiteral("Chronomètre") : QStringLiteral("Timer");
    if (s.phase == RunPhase::Running) {
        const double t = pressReading(at);
        // Holds the reading at which the pause began until a resume, a stop or a reset turns it
        // into a length.
        s.pour_pause = t;
        s.phase = RunPhase::Paused;
        o.rows << QStringList{who + QStringLiteral(" mis en pause à ") + timeOfDay(now)};
        // Shows the time at the press itself, which the last tick may have missed. A resume sets
        // no display and leaves that to the next tick.
        o.display = Nouv_calcul_temps(t);
    } else if (s.phase == RunPhase::Paused) {
        const double t = pressReading(at);
        s.pour_pause = t - s.pour_pause;
        // Moving the origin by the pause's length lets the running time, and a countdown's
        // remaining time, continue from where they stood.
        s.depart_micro += s.pour_pause;
        s.phase = RunPhase::Running;
        o.rows << QStringList{(chronometre() ? QStringLiteral("Chronomètre remis en marche à ")
                                             : QStringLiteral("Timer  remis en marche à ")) +
                              timeOfDay(now)};
    } else {
        // Outside a run nothing is recorded: pressReading is called only in the branches above, so
        // lastPress stays as it was.
        o.handled = false;
        return o;
    }
    o.controlsChanged = true;
    o.selectLastRow = true;
    return o;
}

// ---- reset ----

RunOutcome TimingRun::reset(double at) {
    const QDateTime now = WallClock::now();
    RunState& s = m_state;
    RunOutcome o;
    o.hideAlertFirst = o.hideQuestionFirst = true;
    o.controlsChanged = true;
    if (chronometre()) {
        // The countdown setting stays as the user left it, for a later switch to Timer.
        o.display = regle_timer(0);
    } else {
        // Restoring the setting this early does not affect the row written below, which is
        // computed from depart_timer.
        s.setting.restoreKept();
        o.display = s.setting.text();
    }
    // Only a run in progress leaves a row; a reset in another phase just puts the display and the
    // controls back.
    if (s.phase == RunPhase::Running || s.phase == RunPhase::Paused) {
        const double t = pressReading(at);
        closePauseBeforeEnding(t);
        QStringList row{QStringLiteral("Décompte initialisé à ") + timeOfDay(now),
                        Nouv_calcul_temps(t)};
        if (!chronometre())
            row << Calcule_difference();
        o.rows << row;
        addEndOfRunRows(o);
        ++s.no_de_chrono;
    }
    // Set last, because the test above and closePauseBeforeEnding both depend on the phase the run
    // was in.
    s.phase = RunPhase::Ready;
    o.clearComment = true;
    return o;
}

// ---- the mode and the setting ----

RunOutcome TimingRun::chooseMode(RunMode mode) {
    RunOutcome o;
    o.hideAlertFirst = true;
    o.controlsChanged = true;
    // The phase, readings and numbers are left alone. controlsFor disables the mode switch while a
    // run is going on or paused.
    m_state.mode = mode;
    if (mode == RunMode::Timer) {
        m_state.setting.chooseForTimerMode();
        o.display = m_state.setting.text();
    } else {
        o.display = regle_timer(0);
    }
    return o;
}

RunOutcome TimingRun::stepSetting(int direction, bool commandKey, bool optionKey) {
    RunOutcome o;
    if (!m_state.setting.step(direction, commandKey, optionKey)) {
        o.handled = false; // refused: the setting stays; settleAtLimit says the limit
        o.limitMessage = CountdownSetting::limitMessage(direction);
        return o;
    }
    o.display = m_state.setting.text();
    o.repaintDisplay = true;
    return o;
}

RunOutcome TimingRun::settleAtLimit(int direction) {
    RunOutcome o;
    // A large step can be refused well short of the limit, and this closes the gap: an hour up
    // from 3596000 is refused, then the setting becomes 3596400.
    m_state.setting.setSeconds(direction > 0 ? CountdownSetting::largest
                                             : CountdownSetting::smallest);
    o.display = m_state.setting.text();
    o.beeps = 1;
    o.limitMessage = CountdownSetting::limitMessage(direction);
    return o;
}

QString TimingRun::statusLine(const QString& displayed) const {
    const RunState& s = m_state;
    const char* phase = "pret";
    switch (s.phase) {
    case RunPhase::Ready:
        break;
    case RunPhase::Running:
        phase = "en-marche";
        break;
    case RunPhase::Paused:
        phase = "en-pause";
        break;
    case RunPhase::Stopped:
        phase = "arrete";
        break;
    case RunPhase::Ended:
        phase = "termine";
        break;
    }
    // A countdown takes its number at its start, a chronometer run at its stop.
    qint32 number = s.no_de_chrono;
    // In these cases the counter already points to the next run. A countdown started as run 4
    // leaves it at 5 and 4 is printed; a chronometer prints 4 while running and, with the counter
    // at 5, still 4 once stopped. The lower bound keeps a counter of 0 from printing -1.
    if (s.phase != RunPhase::Ready && (s.mode == RunMode::Timer || s.phase == RunPhase::Stopped))
        number = std::max(0, number - 1);
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(phase),
             chronometre() ? QStringLiteral("chronometre") : QStringLiteral("timer"), displayed)
        .arg(number);
}

void TimingRun::configure(const RunConfiguration& configuration) {
    if (configuration.mode)
        m_state.mode = *configuration.mode;
    if (configuration.countdownSetting)
        m_state.setting.setBoth(*configuration.countdownSetting);
    if (configuration.intermediateLabel)
        m_state.preftexteligne = *configuration.intermediateLabel;
    if (configuration.runNumber)
        m_state.no_de_chrono = *configuration.runNumber;
    if (configuration.intermediateNumber)
        m_state.no_de_intermediaire = *configuration.intermediateNumber;
}
