// The run's rules without a window: the main window's table of cases played on the run alone,
// and the countdown setting's own rules.
#include "core/timing_run.h"
#include "fake_sources.h"
#include "run_cases.h"
#include "run_state.h"

#include <QRegularExpression>
#include <QTest>

// The table test plays user actions and compares one text line per step, while the other tests
// prepare a run, act on it and check its outcome or state. Each data row builds its own TimingRun,
// so nothing carries over between rows.
class TimingRunTest : public QObject {
    Q_OBJECT
private slots:
    void table_data();
    void table();
    void settingSteps_data();
    void settingSteps();
    void settingForTimerMode_data();
    void settingForTimerMode();
    void statusLine_data();
    void statusLine();
};

namespace {

// What a window showing the run would show, kept from the outcomes alone.
struct Shown {
    QString display = QStringLiteral("0:00:00:00");
    QString comment;
    bool alert = false;
    // Beeps and rows are totals over the whole case, not counts for the latest step.
    int beeps = 0;
    int rowCount = 0;
    // -1 means that no row is selected.
    int selected = -1;
    bool ticking = false;
    // A counter reading in microseconds. Zero lies in the past of any running clock, so it stands
    // for a tick that is due at once.
    double wakeTarget = 0;
};

QString sign(bool on) {
    return on ? QStringLiteral("+") : QStringLiteral("-");
}

QString defaultName(RunControls::DefaultButton button) {
    switch (button) {
    case RunControls::DefaultButton::Depart:
        return QStringLiteral("depart");
    case RunControls::DefaultButton::Intermediaire:
        return QStringLiteral("inter");
    case RunControls::DefaultButton::Reset:
        // Reset leaves the switch and takes the final return, which also gives the function a
        // value on every path.
        break;
    }
    return QStringLiteral("reset");
}

// The keyboard focus is the window's business: the run only asks for the comment field.
QString withoutFocus(QString seen) {
    // Removes the separator along with the field, up to the next space: "a · foc=x · sel=1"
    // becomes "a · sel=1".
    return seen.remove(QRegularExpression(QStringLiteral(" · foc=[^ ]*")));
}

} // namespace

// A row carries only the position of its case, and table() calls runCases() again to fetch it, so
// the list must come back in the same order on every call.
void TimingRunTest::table_data() {
    QTest::addColumn<int>("index");
    const QList<RunCase> cases = runCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

void TimingRunTest::table() {
    QFETCH(int, index);
    const RunCase runCase = runCases().at(index);
    FakeSources sources;
    TimingRun run;
    // A start-up with the built-in preferences.
    run.configure(
        {.countdownSetting = QStringLiteral("300"), .runNumber = 1, .intermediateNumber = 1});
    Shown shown;

    // Applies an outcome in a fixed order. The alert is hidden first, then raised by an ended
    // countdown, then hidden last, so an outcome with hideAlertFirst and countdownEnded leaves it
    // showing, while hideAlertLast wins over both.
    const auto apply = [&](const RunOutcome& o) {
        if (o.hideAlertFirst)
            shown.alert = false;
        if (o.display)
            shown.display = *o.display;
        shown.beeps += o.beeps;
        if (o.countdownEnded)
            shown.alert = true;
        // Whether the run ticks is read from its controls after the call, not from the outcome.
        // Going from stopped to ticking discards the old wake target, so a target left from an
        // earlier stretch cannot delay the first tick; this must precede the sleepUntil step
        // below, which may set a new one.
        const bool ticking = run.controls().ticking;
        if (ticking && !shown.ticking)
            shown.wakeTarget = 0;
        shown.ticking = ticking;
        // The new rows are counted before the selection is made, so that the last row is one of
        // them: with 2 rows and 1 added, the count is 3 and index 2 is selected.
        shown.rowCount += int(o.rows.size());
        if (o.selectLastRow)
            shown.selected = shown.rowCount - 1;
        if (o.clearComment)
            shown.comment.clear();
        if (o.hideAlertLast)
            shown.alert = false;
        // A refused outcome, or one with no target, leaves the earlier wake target in place.
        if (o.handled && o.sleepUntil > 0)
            shown.wakeTarget = o.sleepUntil;
        // Only this step's rows are handed back, for the "rows=" field; the running total stays in
        // shown.
        return o.rows;
    };
    // Presses a button by its role, which lets "return" act on whichever button is the default at
    // that moment. The intermediate button is checked for being enabled here because "return"
    // arrives without a check of its own.
    const auto press = [&](RunControls::DefaultButton button) {
        switch (button) {
        case RunControls::DefaultButton::Depart:
            return apply(run.departPressed(sources.counter(), shown.comment, false));
        case RunControls::DefaultButton::Intermediaire:
            return run.controls().intermediaireEnabled
                       ? apply(run.intermediate(sources.counter(), shown.comment))
                       : QList<QStringList>{};
        case RunControls::DefaultButton::Reset:
            break;
        }
        return apply(run.reset(sources.counter()));
    };

    for (const RunStep& step : runCase.steps) {
        const QString& a = step.action;
        // Copied before the action, so both the enabled checks and the default button are those in
        // force when the key is pressed.
        const RunControls before = run.controls();
        QList<QStringList> rows;
        // A disabled button's action fails its condition and runs down to the last branch, which
        // accepts those four names and does nothing. The step is still compared afterwards,
        // proving that the press changed nothing; any other unmatched action fails the test.
        if (a == "depart")
            rows = press(RunControls::DefaultButton::Depart);
        else if (a == "inter" && before.intermediaireEnabled)
            rows = apply(run.intermediate(sources.counter(), shown.comment));
        else if (a == "pause" && before.pauseEnabled)
            rows = apply(run.pausePressed(sources.counter()));
        else if (a == "reset")
            rows = press(RunControls::DefaultButton::Reset);
        else if ((a == "chrono" || a == "timer") && before.modeSwitchEnabled)
            rows = apply(run.chooseMode(a == "timer" ? RunMode::Timer : RunMode::Chronometre));
        else if (a == "ok")
            shown.alert = false;
        else if (a == "return")
            rows = press(before.defaultButton);
        else if (a.startsWith("up") || a.startsWith("down"))
            rows = apply(run.stepSetting(a.startsWith("up") ? 1 : -1, a.contains("+ctrl"),
                                         a.contains("+alt")));
        else if (a.startsWith("comment:"))
            shown.comment = a.mid(8);
        else if (a.startsWith("wait:"))
            sources.advanceSeconds(a.mid(5).toDouble());
        else if (a.startsWith("after:")) {
            // "after:" moves the clock and then ticks once, whereas "wait:" only moves the clock,
            // leaving the display as it was until something else updates it.
            sources.advanceSeconds(a.mid(6).toDouble());
            rows = apply(run.tick(shown.display));
        } else if (a == "tick")
            rows = apply(run.tick(shown.display));
        else
            QVERIFY2(a == "inter" || a == "pause" || a == "chrono" || a == "timer",
                     qPrintable("unknown action " + a));

        // Read again after the action, since the line describes the run as the step leaves it.
        const RunControls c = run.controls();
        QStringList added;
        for (QStringList row : rows) {
            // Short rows are filled to three cells so that each one prints with two bars: a row
            // holding only "A" becomes "A||".
            while (row.size() < 3)
                row << QString();
            added << row.join(u'|');
        }
        // "off" when not ticking, "next" when the target has been reached, otherwise the
        // microseconds left: a target of 1,250,000 at a counter of 1,000,000 gives "+250000".
        QString tick = QStringLiteral("off");
        if (shown.ticking)
            tick = shown.wakeTarget <= sources.counter()
                       ? QStringLiteral("next")
                       : "+" + QString::number(qint64(shown.wakeTarget - sources.counter()));
        // The line is compared as one exact string, so field order, separators and the position of
        // each sign must match the recorded cases. The plain "+" signs are constants, and
        // modeSwitchEnabled fills two positions.
        const QString seen =
            QStringList{
                "d=" + shown.display,
                "b=" + c.departCaption + "/" + c.pauseCaption + " +" + sign(c.pauseEnabled) +
                    sign(c.intermediaireEnabled) + "+" + sign(c.clearListEnabled) +
                    sign(c.modeSwitchEnabled) + sign(c.modeSwitchEnabled) + sign(c.arrowsEnabled) +
                    (c.arrowsShown ? QStringLiteral("v") : QString()),
                "def=" + defaultName(c.defaultButton),
                "tick=" + tick,
                "beeps=" + QString::number(shown.beeps),
                "alert=" + QString::number(shown.alert),
                "run=" + QString::number(run.state().no_de_chrono),
                "grp=" + c.groupCaption,
                "rows=" + added.join(u'¶'),
                "sel=" + QString::number(shown.selected),
            }
                .join(QStringLiteral(" · "));
        // Only the recorded line has a focus field to remove. A mismatch ends the case at once,
        // because later steps build on this one.
        QCOMPARE(seen, withoutFocus(step.seen));
    }
}

// ---- the countdown setting ----

void TimingRunTest::settingSteps_data() {
    // The setting is a number of seconds kept as text. A step is 1 s, 60 s with command or 3,600 s
    // with option, and command wins when both are held: 300 becomes 360, not 3900.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("command");
    QTest::addColumn<bool>("option");
    // The setting afterwards, the display, and the message of a refused step.
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("message");
    const QString none;
    // The messages are compared character for character, including the two spaces before the 5 in
    // the lower one.
    const QString most = QStringLiteral("Le temps maximum pour le timer est 999 heures!");
    const QString least = QStringLiteral("Le temps minimum pour le timer est  5 secondes!");
    QTest::newRow("a second") << "300" << 1 << false << false << "301"
                              << "0:05:01:00" << none;
    QTest::newRow("a minute") << "300" << -1 << true << false << "240"
                              << "0:04:00:00" << none;
    QTest::newRow("an hour") << "300" << 1 << false << true << "3900"
                             << "1:05:00:00" << none;
    QTest::newRow("both keys: a minute") << "300" << 1 << true << true << "360"
                                         << "0:06:00:00" << none;
    // The limits themselves are allowed: 6 - 1 = 5 is accepted, and only the next step down, to 4,
    // is refused.
    QTest::newRow("down to 5 s") << "6" << -1 << false << false << "5"
                                 << "0:00:05:00" << none;
    QTest::newRow("below 5 s refused, then put at 5 s") << "5" << -1 << false << false << "5"
                                                        << "0:00:05:00" << least;
    QTest::newRow("an hour below 5 s") << "300" << -1 << false << true << "5"
                                       << "0:00:05:00" << least;
    // 999 hours are 3,596,400 s, so this step lands exactly on the upper limit.
    QTest::newRow("up to 999 h") << "3596399" << 1 << false << false << "3596400"
                                 << "999:00:00:00" << none;
    QTest::newRow("beyond 999 h refused, then put at 999 h")
        << "3596400" << 1 << false << false << "3596400"
        << "999:00:00:00" << most;
    // 2,147,483,647 + 3,600 does not fit in 32 bits. A wrapped sum would be negative and miss the
    // upper limit, so the row expects the same refusal as any other step beyond 999 hours.
    QTest::newRow("a hand-edited setting near the 32-bit limit")
        << "2147483647" << 1 << false << true << "3596400"
        << "999:00:00:00" << most;
    QTest::newRow("a text after the number is dropped") << "90 s" << 1 << false << false << "91"
                                                        << "0:01:31:00" << none;
}

void TimingRunTest::settingSteps() {
    QFETCH(QString, setting);
    QFETCH(int, direction);
    QFETCH(bool, command);
    QFETCH(bool, option);
    QFETCH(QString, message);
    TimingRun run;
    run.configure({.mode = RunMode::Timer, .countdownSetting = setting});
    RunOutcome o = run.stepSetting(direction, command, option);
    // An empty message column marks a step that is accepted.
    QCOMPARE(o.handled, message.isEmpty());
    QCOMPARE(o.limitMessage, message);
    // A refusal takes two calls: stepSetting reports the limit and leaves the setting alone, then
    // settleAtLimit writes the limit for that direction, beeps once and repeats the message.
    if (!o.handled) {
        QCOMPARE(run.state().setting.StaticText1, setting); // refused: nothing changed yet
        o = run.settleAtLimit(direction);
        QCOMPARE(o.beeps, 1);
        QCOMPARE(o.limitMessage, message);
    }
    QTEST(run.state().setting.StaticText1, "after");
    // The kept preference has to follow the shown setting, whether the step was accepted or
    // settled at a limit.
    QTEST(run.state().setting.Preference_vek_Timer, "after");
    QTEST(o.display.value_or(QString()), "display");
}

// "next" fills StaticText1 and "kept" fills Preference_vek_Timer. Entering timer mode takes the
// kept one, so 90 gives way to 120.
void TimingRunTest::settingForTimerMode_data() {
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("nextAfter");
    QTest::addColumn<QString>("keptAfter");
    QTest::newRow("the kept setting") << "90"
                                      << "120"
                                      << "0:02:00:00"
                                      << "120"
                                      << "120";
    // Here both texts end up as 300, so the five minutes become the kept setting too.
    QTest::newRow("none set yet: 5 minutes") << "0"
                                             << "préftemps"
                                             << "0:05:00:00"
                                             << "300"
                                             << "300";
    // Text that starts with no number reads as zero: the display and the next setting show 0, but
    // the kept text stays "abc".
    QTest::newRow("a kept text that is no number") << "300"
                                                   << "abc"
                                                   << "0:00:00:00"
                                                   << "0"
                                                   << "abc";
}

void TimingRunTest::settingForTimerMode() {
    QFETCH(QString, next);
    QFETCH(QString, kept);
    TimingRun run;
    putRunInState(run, [&](RunState& s) {
        s.setting.StaticText1 = next;
        s.setting.Preference_vek_Timer = kept;
    });
    const RunOutcome o = run.chooseMode(RunMode::Timer);
    QTEST(o.display.value_or(QString()), "display");
    QTEST(run.state().setting.StaticText1, "nextAfter");
    QTEST(run.state().setting.Preference_vek_Timer, "keptAfter");
    // The arrows appear in every row, even when the kept text gave no usable number.
    QVERIFY(run.controls().arrowsShown);
}

void TimingRunTest::statusLine_data() {
    // Played from a fresh run 3 in each mode: the presses, then the line.
    QTest::addColumn<bool>("timer");
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QString>("line");
    QTest::newRow("ready") << false << QStringList{} << "pret chronometre 0:00:07:00 3";
    QTest::newRow("running") << false << QStringList{"depart"}
                             << "en-marche chronometre 0:00:07:00 3";
    QTest::newRow("paused") << false << QStringList{"depart", "pause"}
                            << "en-pause chronometre 0:00:07:00 3";
    QTest::newRow("stopped") << false << QStringList{"depart", "depart"}
                             << "arrete chronometre 0:00:07:00 3";
    // The run number moves from 3 to 4 on a reset that follows a start; the stopped run above
    // still shows 3.
    QTest::newRow("reset after a run: the next one")
        << false << QStringList{"depart", "reset"} << "pret chronometre 0:00:07:00 4";
    QTest::newRow("countdown running")
        << true << QStringList{"depart"} << "en-marche timer 0:00:07:00 3";
    // The second press comes 6 s after the first, past the 5 s countdown, yet the run counts as
    // stopped: without a tick, nothing has declared the countdown over. The next row ticks instead
    // and ends as "termine".
    QTest::newRow("countdown stopped")
        << true << QStringList{"depart", "depart"} << "arrete timer 0:00:07:00 3";
    QTest::newRow("countdown ran out")
        << true << QStringList{"depart", "tick"} << "termine timer 0:00:07:00 3";
}

void TimingRunTest::statusLine() {
    QFETCH(bool, timer);
    QFETCH(QStringList, presses);
    FakeSources sources;
    TimingRun run;
    run.configure({.mode = timer ? RunMode::Timer : RunMode::Chronometre,
                   .countdownSetting = QStringLiteral("5"),
                   .runNumber = 3});
    for (const QString& press : presses) {
        // The clock moves before each press, so the presses are 6 s apart, longer than the 5 s
        // countdown.
        sources.advanceSeconds(6);
        if (press == "depart")
            run.departPressed(sources.counter(), QString(), false);
        else if (press == "pause")
            run.pausePressed(sources.counter());
        else if (press == "reset")
            run.reset(sources.counter());
        else
            run.tick(QString());
    }
    // The time in the line is the text passed in, not one worked out from the clock, which is why
    // every row shows "0:00:07:00".
    QTEST(run.statusLine(QStringLiteral("0:00:07:00")), "line");
}

QTEST_GUILESS_MAIN(TimingRunTest)
#include "tst_timing_run.moc"
