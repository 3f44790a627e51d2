/*
 * Drives the main window through presses, keys and a clock moved by hand, then compares what
 * results: history rows, running display, enabled controls, alerts and, in the last group, the
 * pixels repainted. The usual path is to pick a mode, press a button, let f->after() move the time
 * and bring the display up to date, and read the outcome through the fixture.
 * f->sources->advanceSeconds() moves the time without sending a tick, which suits a paused run.
 * Rows and captions are compared character by character, so spacing and accents in the expected
 * texts count. Steps inside a test build on each other, since one window and one list of rows
 * serve the whole of it.
 */
#include "run_fixture.h"
#include "run_state.h"

#include "app/focus_ring_style.h"
#include "main_window/caption_group_box.h"
#include "main_window/little_arrows.h"
#include "main_window/run_ticker.h"
#include "core/row_store.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QStyleOptionGroupBox>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <memory>

namespace V = Variables_globales;

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for the slot of the same name without that ending, and init() and cleanup() run around
// each table row, so no row inherits the window, the settings or the list of the row before it.
class RunControlTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The program's own style, which tells the group where it draws its caption.
        if (!qobject_cast<FocusRingStyle*>(QApplication::style()))
            FocusRingStyle::installOnApplication();
        // Built after the style is in place, so that the widgets the fixture creates start out
        // with it and not with the platform's default.
        f = std::make_unique<RunFixture>();
    }
    // The fixture is destroyed before the check, so a name still in the list belongs to a window
    // that outlived it. The comparison then fails for the test that left it, not for the next one.
    void cleanup() {
        f.reset();
        QCOMPARE(shownWindows(), QStringList());
    }

    void controlsInEachRunState_data();
    void controlsInEachRunState();
    void chronometreRunWithIntermediatesPauseAndStop();
    void timerRunEndsAtTheFirstTickOnceTheWholeSettingHasRun();
    void timerStartWithCommentAndTimerStop();
    void pausedTimerContinuesFromWhereItStood();
    void stoppingWhilePausedRecordsTheTimeAtThePause_data();
    void stoppingWhilePausedRecordsTheTimeAtThePause();
    void resetFromEachState_data();
    void resetFromEachState();
    void alertMessageAskedAtTimerStart();
    void countdownEndHidesAnUnansweredQuestion();
    void alertTakesTheKeyboardOnlyFromThisProgram_data();
    void alertTakesTheKeyboardOnlyFromThisProgram();
    void returnPressesTheDefaultButton();
    void f2EditsTheCurrentCellAndReturnStillPressesTheDefault_data();
    void f2EditsTheCurrentCellAndReturnStillPressesTheDefault();
    void theClockTicksWithTheRunningTime();
    void modeSwitch();
    void arrows_data();
    void arrows();
    void arrowStepsByThePressNotByTheKeysHeldNow_data();
    void arrowStepsByThePressNotByTheKeysHeldNow();
    void heldArrowAtALimitGivesOneMessage_data();
    void heldArrowAtALimitGivesOneMessage();
    void tickFollowsTheCounterOnly();
    void countdownSettingFromTheKeyboard();
    void tickerSleepsOnlyThroughTicksThatChangeNothing_data();
    void tickerSleepsOnlyThroughTicksThatChangeNothing();
    void realTicksDriveTheDisplay();
    void settingsKeptThroughLimitsAndResets();
    void oddCountdownSettings_data();
    void oddCountdownSettings();
    void chronometreStartAndStopWithComments();
    void lapRepaintsOnlyWhatItChanges_data();
    void lapRepaintsOnlyWhatItChanges();
    void captionUnderTheFieldsCornerIsRepainted();
    void captionDrawnAloneOnlyWhenAsWide();
    void captionDrawnWholeUnderAStyleThatDoesNotTell();

private:
    std::unique_ptr<RunFixture> f;
};

// ---- the run states and their controls ----

void RunControlTest::controlsInEachRunState_data() {
    // The values streamed into each row below must follow this column order, and their types must
    // match: a QString column takes a string, a bool column a bool. QFETCH and QTEST find them
    // later by name.
    QTest::addColumn<bool>("timer");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("departCaption");
    QTest::addColumn<bool>("pauseEnabled");
    QTest::addColumn<QString>("pauseCaption");
    QTest::addColumn<bool>("ticking");
    QTest::addColumn<bool>("intermediateEnabled");
    // Which button carries the default mark: "depart", "intermediaire" or "reset".
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<bool>("clearEnabled");
    QTest::addColumn<bool>("radiosEnabled");
    QTest::addColumn<QString>("groupCaption");

    // The group caption names the row that comes next: the start while no run is under way,
    // otherwise the number of the coming intermediate time. These texts have two spaces before the
    // number.
    const QString startLabel = QStringLiteral("Etiquette pour le temps de départ");
    const QString next1 = QStringLiteral("Etiquette pour le temps intermédiaire  1");
    const QString next2 = QStringLiteral("Etiquette pour le temps intermédiaire  2");
    for (const bool timer : {false, true}) {
        const char* mode = timer ? "timer" : "chrono";
        // Returns a pointer because QTestData cannot be copied, and a plain return from a lambda
        // would deduce a value. Each use dereferences it to stream into the row. The mode goes
        // into the name, so that the two passes give distinct rows.
        auto row = [&](const char* name) { return &QTest::addRow("%s, %s", mode, name); };
        *row("idle at start-up") << timer << QStringList{} << "Départ" << false << "Pause" << false
                                 << false << "depart" << true << true << startLabel;
        *row("running") << timer << QStringList{"start"} << "Stop" << true << "Pause" << true
                        << true << "intermediaire" << false << false << next1;
        *row("running after an intermediate")
            << timer << QStringList{"start", "intermediate"} << "Stop" << true << "Pause" << true
            << true << "intermediaire" << false << false << next2;
        *row("paused") << timer << QStringList{"start", "pause"} << "Stop" << true << "Reprendre"
                       << false << false << "intermediaire" << false << false << next1;
        *row("resumed") << timer << QStringList{"start", "pause", "pause"} << "Stop" << true
                        << "Pause" << true << true << "intermediaire" << false << false << next1;
        *row("idle after a stop") << timer << QStringList{"start", "stop"} << "Départ" << false
                                  << "Pause" << false << false << "reset" << true << true
                                  << startLabel;
        *row("idle after a stop while paused")
            << timer << QStringList{"start", "pause", "stop"} << "Départ" << false << "Pause"
            << false << false << "reset" << true << true << startLabel;
        *row("idle after a reset")
            << timer << QStringList{"start", "reset"} << "Départ" << false << "Pause" << false
            << false << "depart" << true << true << startLabel;
        // Only a countdown can end by itself. Unlike a stop, this end leaves the default mark on
        // "intermediaire" and the caption at the next intermediate time, although the controls are
        // otherwise those of an idle window.
        if (timer)
            *row("ended") << timer << QStringList{"start", "end"} << "Départ" << false << "Pause"
                          << false << false << "intermediaire" << true << true << next1;
    }
}

// Replays the row's actions as presses on a fresh window, then checks every control once, in the
// final state. "start" and "stop" press the same button, and so do pausing and resuming: which one
// it means depends on the state reached so far.
void RunControlTest::controlsInEachRunState() {
    QFETCH(bool, timer);
    QFETCH(QStringList, actions);
    Window1* w = f->w;
    if (timer)
        f->chooseTimer(30);
    for (const QString& action : actions) {
        if (action == "start" || action == "stop")
            f->press(w->bt_depart());
        else if (action == "intermediate")
            f->press(w->intermediaire());
        else if (action == "pause")
            f->press(w->bt_pause());
        else if (action == "reset")
            f->press(w->reset());
        else if (action == "end") {
            // 31 s is past the 30 s chosen above, so the countdown is over whatever the rounding.
            // The extra tick checks that one arriving after the end leaves the controls as they
            // are.
            f->after(31);
            f->tick();
        }
    }
    QTEST(w->bt_depart()->text(), "departCaption");
    QTEST(w->bt_pause()->isEnabled(), "pauseEnabled");
    QTEST(w->bt_pause()->text(), "pauseCaption");
    QTEST(w->Timer3()->isActive(), "ticking");
    QTEST(w->intermediaire()->isEnabled(), "intermediateEnabled");
    // Comparing all three buttons with the one expected name also proves that the other two have
    // lost the mark.
    QFETCH(QString, defaultButton);
    QCOMPARE(w->bt_depart()->isDefault(), defaultButton == "depart");
    QCOMPARE(w->intermediaire()->isDefault(), defaultButton == "intermediaire");
    QCOMPARE(w->reset()->isDefault(), defaultButton == "reset");
    QVERIFY(!w->bt_pause()->isDefault() && !w->efface_liste()->isDefault());
    QTEST(w->efface_liste()->isEnabled(), "clearEnabled");
    QTEST(w->RadioButton1()->isEnabled(), "radiosEnabled");
    QTEST(w->RadioButton2()->isEnabled(), "radiosEnabled");
    QTEST(w->GroupBox2()->title(), "groupCaption");
    QCOMPARE(w->reset()->isEnabled(), true);
    if (timer) {
        // The arrows follow the radio buttons in Timer mode, and are shown there only.
        QVERIFY(w->LittleArrows1()->isVisible());
        QTEST(w->LittleArrows1()->isEnabled(), "radiosEnabled");
    } else {
        QVERIFY(!w->LittleArrows1()->isVisible());
    }
    // A countdown that ran out is the one outcome in this table that shows the alert; a stop, a
    // pause or a reset must leave it hidden.
    const bool ended = actions.contains("end");
    QCOMPARE(Window1::instance()->alert()->isVisible(), ended);
    if (ended) {
        QCOMPARE(f->display(), QStringLiteral("0:00:00:00"));
        Window1::instance()->alert()->PushButton1()->click();
    }
}

// ---- scenarios with exact rows ----

void RunControlTest::chronometreRunWithIntermediatesPauseAndStop() {
    Window1* w = f->w;
    // The time of day comes from the fixture's clock, which a press does not move, so the text
    // read here is the one the start row must carry.
    const QString startTime = f->now();
    f->press(w->bt_depart());
    QCOMPARE(f->display(), QStringLiteral("0:00:00:00"));
    // While running, the display drops the hundredths: 1.5 s shows as 1 s. The row recorded by the
    // press that follows keeps them, as 0:00:01:50.
    f->after(1.5);
    QCOMPARE(f->display(), QStringLiteral("0:00:01:00"));
    f->press(w->intermediaire());
    f->after(12.5);
    // The second intermediate falls at 1.5 + 12.5 = 14 s. Its comment takes the place of the
    // standard wording in the row, and the field must be empty afterwards so that the text is not
    // used twice.
    f->typeComment(QStringLiteral("Tour rapide"));
    f->press(w->intermediaire());
    QCOMPARE(w->Commentaire()->text(), QString());
    QCOMPARE(w->GroupBox2()->title(), QStringLiteral("Etiquette pour le temps intermédiaire  3"));
    f->after(2);
    QCOMPARE(f->display(), QStringLiteral("0:00:16:00"));
    const QString pauseTime = f->now();
    f->press(w->bt_pause());
    QCOMPARE(f->display(), QStringLiteral("0:00:16:00"));
    f->sources->advanceSeconds(5); // paused: no ticks
    const QString resumeTime = f->now();
    f->press(w->bt_pause());
    // The counter goes on from 16 s: 16.01 still shows 16, and 2.99 s more makes 19. Had the 5 s
    // of the pause been counted, the display would jump to 21 here.
    f->after(0.01);
    QCOMPARE(f->display(), QStringLiteral("0:00:16:00"));
    f->after(2.99);
    QCOMPARE(f->display(), QStringLiteral("0:00:19:00"));
    f->press(w->bt_depart());

    // The last difference is 10 s: 19 - 14 = 5 s of running time since the second intermediate,
    // plus the 5 s pause. The first intermediate has no difference, the second has 14.00 - 1.50 =
    // 12.50.
    const QList<QStringList> expected{
        {QStringLiteral("Chronomètre 1, départ à: ") + startTime, "0:00:00:00", ""},
        {"Temps intermédiaire  1:", "0:00:01:50", ""},
        {"2: Tour rapide", "0:00:14:00", "+  0:00:12:50"},
        {QStringLiteral("Chronomètre mis en pause à ") + pauseTime, "", ""},
        {QStringLiteral("Chronomètre remis en marche à ") + resumeTime, "", ""},
        // The difference counts from the last intermediate time, the pause included.
        {"Chronomètre 1, temps final:", "0:00:19:00", "+  0:00:10:00"},
        {separatorRow, "", ""},
        {"", "", ""},
    };
    QCOMPARE(f->rows(), expected);
    // Index 7 is the last of the eight rows, the empty one a finished run leaves under its
    // separator.
    QCOMPARE(f->selectedRow(), 7);
    QCOMPARE(f->display(), QStringLiteral("0:00:19:00"));
    QCOMPARE(Window1::instance()->run().state().no_de_chrono, 2);

    // The next run is run 2.
    f->press(w->bt_depart());
    QCOMPARE(f->lastRow().first(), QStringLiteral("Chronomètre 2, départ à: ") + f->now());
    f->press(w->bt_depart());
}

void RunControlTest::timerRunEndsAtTheFirstTickOnceTheWholeSettingHasRun() {
    Window1* w = f->w;
    f->chooseTimer(300);
    f->press(w->bt_depart());
    QCOMPARE(f->rows(), (QList<QStringList>{{"Temps de départ 1:", "0:05:00:00", ""}}));
    // The remaining time rounded up to the whole second.
    f->after(0.01);
    // 299.99 s are left, and rounding up gives 300 again, so the display does not drop a second
    // right after the start.
    QCOMPARE(f->display(), QStringLiteral("0:05:00:00"));
    f->after(298.89);
    QCOMPARE(f->display(), QStringLiteral("0:00:02:00")); // 1.1 s left
    f->after(0.1);
    QCOMPARE(f->display(), QStringLiteral("0:00:01:00")); // exactly one second left
    f->after(0.99);
    QCOMPARE(f->display(), QStringLiteral("0:00:01:00")); // the last hundredth still counts
    QVERIFY(w->Timer3()->isActive());
    QCOMPARE(f->beeps, 0);
    f->after(0.01); // the whole 300 s have run
    // Read after the end, yet equal to the time in the end row, because the clock stands still
    // between two steps of the test.
    const QString endTime = f->now();
    QVERIFY(!w->Timer3()->isActive());
    QCOMPARE(f->display(), QStringLiteral("0:00:00:00"));
    QCOMPARE(f->beeps, 3);
    alerte_vek* alert = Window1::instance()->alert();
    QVERIFY(alert->isVisible());
    QCOMPARE(alert->StaticText1()->text(), QStringLiteral("Temps écoulé!"));
    QVERIFY(alert->windowFlags() & Qt::WindowStaysOnTopHint);
    // The mask removes the hints and leaves the window type, which is compared as a whole. Testing
    // single bits would not do: Qt::Tool shares bits with Qt::Dialog and Qt::Popup, so those types
    // would partly match.
    QCOMPARE(alert->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(alert->windowTitle(), QStringLiteral("Vek Rovuzu message"));
    QCOMPARE(alert->size(), QSize(384, 111));
    // The start row carries 1 and the end row 2: by the time the end row is written the run number
    // has already moved on, and it is still 2 after the extra tick.
    const QList<QStringList> expected{
        {"Temps de départ 1:", "0:05:00:00", ""},
        {QStringLiteral("Timer 2, temps écoulé à  ") + endTime, "", ""},
        {separatorRow, "", ""},
        {"", "", ""},
    };
    QCOMPARE(f->rows(), expected);
    QCOMPARE(f->selectedRow(), 3);
    // A further tick, should one still come, changes nothing.
    f->after(1);
    QCOMPARE(f->rows(), expected);
    QCOMPARE(f->beeps, 3);
    QCOMPARE(Window1::instance()->run().state().no_de_chrono, 2);
    // "OK" hides the alert.
    f->press(alert->PushButton1());
    QVERIFY(!alert->isVisible());
}

// With a comment, a countdown's start row holds the comment and an empty time, unlike the plain
// start row, which shows the whole setting.
void RunControlTest::timerStartWithCommentAndTimerStop() {
    Window1* w = f->w;
    f->chooseTimer(60);
    f->typeComment(QStringLiteral("Sprint"));
    f->press(w->bt_depart());
    QCOMPARE(f->rows(), (QList<QStringList>{{"1: Sprint", "", ""}}));
    QCOMPARE(w->Commentaire()->text(), QString());
    // 60 - 10.25 = 49.75 s are left. The display rounds this up to 50, while the intermediate row
    // below records 0:00:49:75 to the hundredth.
    f->after(10.25);
    QCOMPARE(f->display(), QStringLiteral("0:00:50:00"));
    f->typeComment(QStringLiteral("reste là"));
    f->press(w->intermediaire());
    QCOMPARE(f->lastRow(), (QStringList{"1: reste là", "0:00:49:75", ""}));
    f->after(3);
    const QString stopTime = f->now();
    f->typeComment(QStringLiteral("pas lu"));
    f->press(w->bt_depart());
    // A stop replaces the rounded time on the display with the exact one: 10.25 + 3 = 13.25 s have
    // run, which leaves 46.75 s. The row gets the same value.
    QCOMPARE(f->display(), QStringLiteral("0:00:46:75"));
    const QList<QStringList> expected{
        {"1: Sprint", "", ""},
        {"1: reste là", "0:00:49:75", ""},
        {QStringLiteral("Timer stoppé à ") + stopTime, "0:00:46:75", ""},
        {separatorRow, "", ""},
        {"", "", ""},
    };
    QCOMPARE(f->rows(), expected);
    // A Timer stop leaves the comment alone and does not count a run.
    QCOMPARE(w->Commentaire()->text(), QStringLiteral("pas lu"));
    // The run number is 2 here only because the start moved it from 1; a stop that counted too
    // would give 3.
    QCOMPARE(Window1::instance()->run().state().no_de_chrono, 2);
}

void RunControlTest::pausedTimerContinuesFromWhereItStood() {
    Window1* w = f->w;
    f->chooseTimer(60);
    f->press(w->bt_depart());
    // 60 - 20 leaves 40 s at the pause. The 30 s that pass before the resume must not be taken
    // off: if they were, 10 s would be left and the run would end long before the last step.
    f->after(20);
    f->press(w->bt_pause());
    QCOMPARE(f->display(), QStringLiteral("0:00:40:00"));
    QCOMPARE(f->lastRow().first(), QStringLiteral("Timer mis en pause à ") + f->now());
    f->sources->advanceSeconds(30);
    f->press(w->bt_pause());
    // This text has two spaces after "Timer", where the pause text has one. The comparison is
    // exact, so both must stay as they are written in the rows.
    QCOMPARE(f->lastRow().first(), QStringLiteral("Timer  remis en marche à ") + f->now());
    // From 40 s left: 0.01 s gives 39.99, shown as 40; 39.98 s more gives 0.01, shown as 1 with
    // the ticker still active; the last 0.01 s reaches zero and ends the run.
    f->after(0.01);
    QCOMPARE(f->display(), QStringLiteral("0:00:40:00"));
    f->after(39.98);
    QCOMPARE(f->display(), QStringLiteral("0:00:01:00"));
    QVERIFY(w->Timer3()->isActive());
    f->after(0.01);
    QVERIFY(!w->Timer3()->isActive()); // 40 s after the resume: the pause is left out
    QCOMPARE(f->beeps, 3);
    Window1::instance()->alert()->PushButton1()->click();
}

void RunControlTest::stoppingWhilePausedRecordsTheTimeAtThePause_data() {
    QTest::addColumn<bool>("timer");
    QTest::addColumn<QString>("timeAtPause");
    QTest::addColumn<QString>("difference");
    // 10 s had run at the pause, and that is the final time. The difference is 15 s, since it is
    // taken from the start with the 5 s of the pause included. The countdown row has 60 - 10 = 50
    // s left and no difference.
    QTest::newRow("chrono") << false << "0:00:10:00"
                            << "+  0:00:15:00";
    QTest::newRow("timer, 60 s") << true << "0:00:50:00"
                                 << "";
}

void RunControlTest::stoppingWhilePausedRecordsTheTimeAtThePause() {
    QFETCH(bool, timer);
    QFETCH(QString, timeAtPause);
    QFETCH(QString, difference);
    Window1* w = f->w;
    if (timer)
        f->chooseTimer(60);
    f->press(w->bt_depart());
    f->after(10);
    f->press(w->bt_pause());
    f->sources->advanceSeconds(5);
    f->press(w->bt_depart());
    QCOMPARE(f->display(), timeAtPause);
    const QList<QStringList> rows = f->rows();
    // A stop writes the final row, a separator and an empty row, so the final row is the third
    // from the end.
    QCOMPARE(rows.at(rows.size() - 3).at(1), timeAtPause);
    QCOMPARE(rows.at(rows.size() - 3).at(2), difference);
}

// Each action is "start", "pause", "tick" or a number of seconds to let pass. The expected rows
// cover only what comes after the start row, and the display is the one left by the reset: zero
// for the Chronomètre, the whole setting for the Timer.
void RunControlTest::resetFromEachState_data() {
    QTest::addColumn<bool>("timer");
    QTest::addColumn<QStringList>("actions");
    // Rows added after the start row; "now" stands for the time of day.
    QTest::addColumn<QList<QStringList>>("addedRows");
    QTest::addColumn<QString>("display");
    const QString reset = QStringLiteral("Décompte initialisé à now");
    const QList<QStringList> ending{{separatorRow, "", ""}, {"", "", ""}};
    QTest::newRow("idle, chrono") << false << QStringList{} << QList<QStringList>{} << "0:00:00:00";
    QTest::newRow("running, chrono")
        << false << QStringList{"start", "100"}
        << (QList<QStringList>{{reset, "0:01:40:00", ""}} + ending) << "0:00:00:00";
    // After 100 of 300 s the reset row shows the 200 s left, 0:03:20:00, and as its difference the
    // 100 s gone, 0:01:40:00. The Chronomètre row above has no difference.
    QTest::newRow("running, timer 300 s, 100 s gone")
        << true << QStringList{"start", "100"}
        << (QList<QStringList>{{reset, "0:03:20:00", "+  0:01:40:00"}} + ending) << "0:05:00:00";
    QTest::newRow("paused, chrono: the time at the pause")
        << false << QStringList{"start", "100", "pause", "50"}
        << (QList<QStringList>{{"Chronomètre mis en pause à now", "", ""},
                               {reset, "0:01:40:00", ""}} +
            ending)
        << "0:00:00:00";
    // The time left stays at 200 s, as it was at the pause, but the difference runs on: 100 + 50 =
    // 150 s, or 0:02:30:00.
    QTest::newRow("paused, timer: difference includes the pause")
        << true << QStringList{"start", "100", "pause", "50"}
        << (QList<QStringList>{{"Timer mis en pause à now", "", ""},
                               {reset, "0:03:20:00", "+  0:02:30:00"}} +
            ending)
        << "0:05:00:00";
    // The countdown has written its own end row and separator by the time of the reset, so the
    // reset must add no row of its own and only bring the display back to 300 s.
    QTest::newRow("ended, timer") << true << QStringList{"start", "301", "tick"}
                                  << QList<QStringList>{{"Timer 2, temps écoulé à  now", "", ""},
                                                        ending[0],
                                                        ending[1]}
                                  << "0:05:00:00";
}

void RunControlTest::resetFromEachState() {
    QFETCH(bool, timer);
    QFETCH(QStringList, actions);
    QFETCH(QList<QStringList>, addedRows);
    QFETCH(QString, display);
    Window1* w = f->w;
    if (timer)
        f->chooseTimer(300);
    f->typeComment(QString());
    bool started = false;
    // Stays 0 when the row never starts a run, so that mid() below returns the whole list and the
    // idle case shows that a reset adds nothing.
    qsizetype before = 0; // rows after the start row
    for (const QString& action : actions) {
        if (action == "start") {
            f->press(w->bt_depart());
            started = true;
            before = f->rows().size();
        } else if (action == "pause") {
            f->press(w->bt_pause());
        } else if (action == "tick") {
            f->tick();
        } else {
            // Any other action is read as seconds. A misspelt word would turn into 0 here and pass
            // no time, so new action names need their own branch above.
            f->after(action.toDouble());
        }
    }
    // Taken just before the reset, after any change the start made, so the difference checked
    // below is what the reset alone did.
    const int runBefore = Window1::instance()->run().state().no_de_chrono;
    f->typeComment(QStringLiteral("effacé par la remise à zéro"));
    f->press(w->reset());
    QList<QStringList> added = f->rows().mid(before);
    // Keeps "à" with its one or two spaces and replaces the rest of the text: "Décompte initialisé
    // à " followed by a time becomes "Décompte initialisé à now". Two spaces survive because the
    // optional one is matched greedily. A row without "à", such as the empty one, is left
    // unchanged.
    const QRegularExpression timeOfDay(QStringLiteral("(à  ?).+$"));
    for (QStringList& row : added)
        row[0].replace(timeOfDay, QStringLiteral("\\1now"));
    QCOMPARE(added, addedRows);
    QCOMPARE(f->display(), display);
    // The countdown setting is kept in both modes.
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("300"));
    QCOMPARE(w->Commentaire()->text(), QString());
    QVERIFY(!Window1::instance()->alert()->isVisible());
    // "tick" appears only in the row where the countdown has ended, so it serves as the mark for
    // that case. A reset counts a run only if it cut one short: not when idle, and not after an
    // end.
    const bool recorded = started && !actions.contains("tick");
    QCOMPARE(Window1::instance()->run().state().no_de_chrono, runBefore + (recorded ? 1 : 0));
    QVERIFY(w->bt_depart()->isDefault());
    QVERIFY(!w->reset()->isDefault() && !w->intermediaire()->isDefault());
}

// Follows one question window through several starts. Two texts must be kept apart: the one in its
// field, which survives from one showing to the next, and the preference, which changes only on
// "OK" and is what the alert displays.
void RunControlTest::alertMessageAskedAtTimerStart() {
    Window1* w = f->w;
    Window1::instance()->preferences().askForAlertMessage = true;
    Window1::instance()->preferences().alertMessage = QStringLiteral("Sortir le gâteau");
    f->chooseTimer(5);
    f->press(w->bt_depart());
    Demande_message_timer* ask = Window1::instance()->alertMessageQuestion();
    QVERIFY(ask->isVisible());
    // The question does not block the window: the countdown goes on under it, and the test can
    // press other buttons while it is shown.
    QVERIFY(!ask->isModal());
    QCOMPARE(ask->EditField1()->text(), QStringLiteral("Sortir le gâteau"));
    QCOMPARE(ask->EditField1()->selectedText(), QStringLiteral("Sortir le gâteau"));
    // Typing replaces the selected text; Return presses "OK".
    QTRY_COMPARE(QApplication::focusWidget(), ask->EditField1());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Pizza"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!ask->isVisible());
    QCOMPARE(Window1::instance()->preferences().alertMessage, QStringLiteral("Pizza"));
    f->after(5);
    QCOMPARE(Window1::instance()->alert()->StaticText1()->text(), QStringLiteral("Pizza"));
    Window1::instance()->alert()->PushButton1()->click();

    // "Annuler" keeps the message; the field shows the unconfirmed text next time.
    f->press(w->reset());
    // The preference for asking is still set, so this start shows the question again.
    f->press(w->bt_depart());
    ask->EditField1()->setText(QStringLiteral("pas confirmé"));
    // "Annuler" leaves the typed text in the field but not in the preference. That is why the next
    // start finds "pas confirmé" in the field while the message is still "Pizza".
    f->press(ask->PushButton2());
    QCOMPARE(Window1::instance()->preferences().alertMessage, QStringLiteral("Pizza"));
    f->press(w->reset());
    f->press(w->bt_depart());
    QCOMPARE(ask->EditField1()->text(), QStringLiteral("pas confirmé"));
    // A reset with the question unanswered must hide it too; otherwise it would stay up for a run
    // that no longer exists.
    f->press(w->reset());
    QVERIFY(!ask->isVisible());

    // A Chronomètre start never asks.
    f->press(w->RadioButton1());
    f->press(w->bt_depart());
    QVERIFY(!ask->isVisible());
    f->press(w->bt_depart());
}

void RunControlTest::countdownEndHidesAnUnansweredQuestion() {
    Window1* w = f->w;
    Window1::instance()->preferences().askForAlertMessage = true;
    Window1::instance()->preferences().alertMessage = QStringLiteral("avant");
    f->chooseTimer(5);
    f->press(w->bt_depart());
    // The text is set but not confirmed. When the 5 s run out, the question closes as if
    // cancelled, and the alert shows the preference, "avant".
    Window1::instance()->alertMessageQuestion()->EditField1()->setText(QStringLiteral("jamais confirmé"));
    f->after(5);
    QVERIFY(!Window1::instance()->alertMessageQuestion()->isVisible());
    QCOMPARE(Window1::instance()->preferences().alertMessage, QStringLiteral("avant"));
    QCOMPARE(Window1::instance()->alert()->StaticText1()->text(), QStringLiteral("avant"));
    // A new start hides the alert still shown.
    f->press(w->bt_depart());
    QVERIFY(!Window1::instance()->alert()->isVisible());
    // The start above asked again, since the preference is unchanged, so this question is closed
    // before the run is reset.
    Window1::instance()->alertMessageQuestion()->PushButton2()->click();
    f->press(w->reset());
}

void RunControlTest::alertTakesTheKeyboardOnlyFromThisProgram_data() {
    QTest::addColumn<bool>("programActive");
    QTest::addColumn<int>("key");
    QTest::newRow("this program active, Entrée") << true << int(Qt::Key_Return);
    QTest::newRow("this program active, Échap") << true << int(Qt::Key_Escape);
    // No key is pressed in this row, so its 0 is only a filler: the alert must not take the
    // keyboard, and is closed by a click.
    QTest::newRow("another program active") << false << 0;
}

void RunControlTest::alertTakesTheKeyboardOnlyFromThisProgram() {
    QFETCH(bool, programActive);
    QFETCH(int, key);
    Window1* w = f->w;
    f->chooseTimer(5);
    f->press(w->bt_depart());
    // A null active window stands for another program being in front: no window of this one is
    // active. The change is waited for, because the choice is made when the countdown ends.
    QApplication::setActiveWindow(programActive ? w : nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), programActive ? w : nullptr);
    f->after(5);
    alerte_vek* alert = Window1::instance()->alert();
    QVERIFY(alert->isVisible());
    if (programActive) {
        QTRY_COMPARE(QApplication::activeWindow(), alert);
        // With the focus on "OK", both Return and Escape must close the alert without the mouse.
        QCOMPARE(QApplication::focusWidget(), alert->PushButton1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!alert->isVisible());
    } else {
        // The window system is asked to show it without activating it (the offscreen test
        // platform activates every window shown; the end-to-end test sees a real one).
        QVERIFY(alert->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(alert->windowHandle()->property("_q_showWithoutActivating").toBool());
        alert->PushButton1()->click();
    }
    // The attribute is set in the active case too, so it does not tell whether the alert took the
    // keyboard; the checks on the active window above do.
    QVERIFY(alert->testAttribute(Qt::WA_ShowWithoutActivating));
}

// While a run ticks, the time of day is shown by its ticks (one wake-up a second for both);
// a pause or a stop gives the clock its own timer back, showing the time at once.
void RunControlTest::theClockTicksWithTheRunningTime() {
    Window1* w = f->w;
    QVERIFY(w->heure()->isActive());
    f->press(w->bt_depart());
    QVERIFY(w->Timer3()->isActive());
    QVERIFY(!w->heure()->isActive());
    f->after(1.5);
    // No separate clock tick was sent: the run's own tick wrote the time of day along with the
    // running time.
    QCOMPARE(w->StaticText4()->text(), f->now());
    QCOMPARE(f->display(), QStringLiteral("0:00:01:00"));
    f->press(w->bt_pause());
    QVERIFY(w->heure()->isActive());
    f->sources->advanceSeconds(2);
    f->press(w->bt_pause()); // Reprendre
    QVERIFY(!w->heure()->isActive());
    f->press(w->bt_depart()); // Stop
    QVERIFY(!w->Timer3()->isActive());
    QVERIFY(w->heure()->isActive());
    // The last tick came before the 2 s of the pause, so the label can only match if pausing,
    // resuming or stopping wrote the time without waiting for a tick.
    QCOMPARE(w->StaticText4()->text(), f->now());
}

void RunControlTest::returnPressesTheDefaultButton() {
    Window1* w = f->w;
    // The key goes to the comment field, not to a button, so what gets pressed depends on which
    // button holds the default mark at that moment. Calling this repeatedly follows the mark from
    // button to button.
    auto pressReturn = [w] { QTest::keyClick(w->Commentaire(), Qt::Key_Return); };
    pressReturn(); // Départ
    QCOMPARE(w->bt_depart()->text(), QStringLiteral("Stop"));
    f->after(1);
    pressReturn(); // Intermédiaire
    QCOMPARE(f->lastRow().first(), QStringLiteral("Temps intermédiaire  1:"));
    f->press(w->bt_depart()); // stop: Initialiser becomes the default
    const int rows = f->rows().size();
    f->typeComment(QStringLiteral("x"));
    pressReturn();
    QCOMPARE(w->Commentaire()->text(), QString()); // the reset emptied it
    // The run was already stopped, so this reset adds no row. The emptied comment is the evidence
    // that it was pressed at all.
    QCOMPARE(f->rows().size(), rows);
    QVERIFY(w->bt_depart()->isDefault());

    // Ended: the default mark stays on the disabled "Intermédiaire"; Return does nothing.
    f->chooseTimer(5);
    pressReturn();
    f->after(5);
    f->tick();
    const int endedRows = f->rows().size();
    // Were the mark still on an enabled button, this would add a row or start a run; the unchanged
    // row count and the caption "Départ" rule out both.
    pressReturn();
    QCOMPARE(f->rows().size(), endedRows);
    QCOMPARE(w->bt_depart()->text(), QStringLiteral("Départ"));
    Window1::instance()->alert()->PushButton1()->click();
}

void RunControlTest::f2EditsTheCurrentCellAndReturnStillPressesTheDefault_data() {
    QTest::addColumn<int>("column");
    QTest::newRow("label") << 0;
    QTest::newRow("time") << 1;
    QTest::newRow("difference") << 2;
}

// Cells open for editing on F2 alone, and Return means two things: in an editor it finishes the
// edit, elsewhere it presses the default button. The test counts the rows at each step, because an
// unwanted press of "Intermédiaire" would show up as one more.
void RunControlTest::f2EditsTheCurrentCellAndReturnStillPressesTheDefault() {
    QFETCH(int, column);
    Window1* w = f->w;
    ListBox* list = w->ListBox1();
    f->press(w->bt_depart());
    f->after(1);
    f->press(w->intermediaire());
    const int rows = f->rows().size();
    const int row = rows - 1;
    const QString before = list->rows()->cell(row, column);
    // Keyboard focus needs an active window, and the focus change is waited for, as F2 only counts
    // when the list really has it.
    QApplication::setActiveWindow(w);
    list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), list);
    list->setCurrentIndex(list->rows()->index(row, column));

    // F2 from the comment field edits nothing.
    w->Commentaire()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(QApplication::focusWidget(), w->Commentaire());
    // A cell is editable only while its editor is open. Checked here and again after the edit,
    // this keeps other ways of starting an edit shut.
    QVERIFY(!(list->rows()->flags(list->currentIndex()) & Qt::ItemIsEditable));

    // F2 in the list opens the current cell's editor; Escape leaves the cell as it was.
    list->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // The editor is a line edit placed inside the list, so the focus widget must be a descendant
    // of the list and not the comment field, which is a line edit as well.
    QVERIFY(list->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), before);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zz"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->rows()->cell(row, column), before);

    // Return in the editor gives the edit to the cell and presses no button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && list->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Tour du lac"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->rows()->cell(row, column), QStringLiteral("Tour du lac"));
    // The same count as before the edit: Return was used up by the editor and did not record an
    // intermediate time.
    QCOMPARE(f->rows().size(), rows);
    QVERIFY(!(list->rows()->flags(list->currentIndex()) & Qt::ItemIsEditable));

    // The list focused and no cell edited: Return presses the default button, Intermédiaire.
    f->after(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Now one more row, and the edited cell keeps its new text, so a lap does not rewrite the rows
    // above it.
    QCOMPARE(f->rows().size(), rows + 1);
    QCOMPARE(f->lastRow().first(), QStringLiteral("Temps intermédiaire  2:"));
    QCOMPARE(list->rows()->cell(row, column), QStringLiteral("Tour du lac"));
    QCOMPARE(QApplication::focusWidget(), w->Commentaire()); // as after every lap
    f->press(w->reset());
}

void RunControlTest::modeSwitch() {
    Window1* w = f->w;
    // Writes the state directly to get values the arrows would not allow. With "0" as the setting
    // and "42" as the preference, switching to Timer must give 300 in both: neither old value is
    // taken over.
    putRunInState(w->run(), [](RunState& s) {
        s.setting.StaticText1 = QStringLiteral("0");
        s.setting.Preference_vek_Timer = QStringLiteral("42");
    });
    f->press(w->RadioButton2());
    QVERIFY(Window1::instance()->run().state().mode == RunMode::Timer);
    QVERIFY(w->LittleArrows1()->isVisible());
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("300"));
    QCOMPARE(w->run().state().setting.Preference_vek_Timer, QStringLiteral("300"));
    QCOMPARE(f->display(), QStringLiteral("0:05:00:00"));

    f->press(w->LittleArrows1()->upButton()); // 301, then back to 90 by hand
    QCOMPARE(w->run().state().setting.Preference_vek_Timer, QStringLiteral("301"));
    // Only the setting is changed, the preference still being 301. The next step gives 90 and not
    // 302, which shows that a step starts from StaticText1.
    putRunInState(w->run(), [](RunState& s) { s.setting.StaticText1 = QStringLiteral("89"); });
    f->press(w->LittleArrows1()->upButton());
    f->press(w->RadioButton1());
    QVERIFY(Window1::instance()->run().state().mode == RunMode::Chronometre);
    QVERIFY(!w->LittleArrows1()->isVisible());
    // In Chronomètre mode the display shows zero but the setting stays at 90, so switching back
    // brings up 0:01:30:00.
    QCOMPARE(f->display(), QStringLiteral("0:00:00:00"));
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("90"));
    f->press(w->RadioButton2());
    QCOMPARE(f->display(), QStringLiteral("0:01:30:00"));

    // Choosing a mode hides the alert of an ended countdown.
    putRunInState(w->run(), [](RunState& s) { s.setting.StaticText1 = QStringLiteral("5"); });
    f->press(w->bt_depart());
    f->after(5);
    f->tick();
    QVERIFY(Window1::instance()->alert()->isVisible());
    f->press(w->RadioButton1());
    QVERIFY(!Window1::instance()->alert()->isVisible());
}

// A click steps by 1 s, with Ctrl by 60 s, with Alt by 3600 s, and with both by 60 s. The range is
// 5 s to 999 h, which is 999 x 3600 = 3596400 s. A step that would leave it is cut to the limit,
// with one beep and one message; landing exactly on the limit is silent.
void RunControlTest::arrows_data() {
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("clicks"); // u = up, d = down
    QTest::addColumn<QString>("staticText1");
    QTest::addColumn<QString>("preference");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("message");
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    const QString minimum = QStringLiteral("Le temps minimum pour le timer est  5 secondes!");
    const QString maximum = QStringLiteral("Le temps maximum pour le timer est 999 heures!");
    QTest::newRow("5 down") << 5 << 0 << "d"
                            << "5"
                            << "5"
                            << "0:00:05:00" << 1 << minimum;
    // 64 - 60 = 4 is below 5, so the limit is written and the message shown. The next row starts
    // one second higher and lands on 5 exactly, with no message.
    QTest::newRow("64 ctrl-down") << 64 << ctrl << "d"
                                  << "5"
                                  << "5"
                                  << "0:00:05:00" << 1 << minimum;
    QTest::newRow("65 ctrl-down") << 65 << ctrl << "d"
                                  << "5"
                                  << "5"
                                  << "0:00:05:00" << 0 << "";
    // The first click reaches 3596400 and is accepted; the second would pass it and is refused.
    QTest::newRow("3596399 up, up") << 3596399 << 0 << "uu"
                                    << "3596400"
                                    << "3596400"
                                    << "999:00:00:00" << 1 << maximum;
    QTest::newRow("3595000 alt-up") << 3595000 << alt << "u"
                                    << "3596400"
                                    << "3596400"
                                    << "999:00:00:00" << 1 << maximum;
    QTest::newRow("ctrl+alt: one minute") << 100 << (ctrl | alt) << "u"
                                          << "160"
                                          << "160"
                                          << "0:02:40:00" << 0 << "";
    // 7300 - 3600 = 3700 s, shown as 1 h, 1 min and 40 s.
    QTest::newRow("alt-down: one hour") << 7300 << alt << "d"
                                        << "3700"
                                        << "3700"
                                        << "1:01:40:00" << 0 << "";
    QTest::newRow("plain up and down") << 90 << 0 << "uud"
                                       << "91"
                                       << "91"
                                       << "0:01:31:00" << 0 << "";
}

void RunControlTest::arrows() {
    QFETCH(int, setting);
    QFETCH(int, modifiers);
    QFETCH(QString, clicks);
    QFETCH(QString, message);
    Window1* w = f->w;
    f->chooseTimer(setting);
    QStringList messages;
    for (qsizetype i = 0; i < clicks.size(); ++i) {
        const QChar click = clicks[i];
        // Only the last click of a row meets a limit.
        if (!message.isEmpty() && i + 1 == clicks.size())
            whenModalShown([&messages](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                messages << box->text();
                box->button(QMessageBox::Ok)->click();
            });
        QTest::mouseClick(click == u'u' ? w->LittleArrows1()->upButton()
                                        : w->LittleArrows1()->downButton(),
                          Qt::LeftButton, Qt::KeyboardModifiers(modifiers));
    }
    QTEST(w->run().state().setting.StaticText1, "staticText1");
    QTEST(w->run().state().setting.Preference_vek_Timer, "preference");
    QTEST(f->display(), "display");
    QTEST(f->beeps, "beeps");
    if (!message.isEmpty())
        QCOMPARE(messages.last(), message);
    // One beep goes with each message. In the rows without a message this also proves that no box
    // appeared, since both counts must be 0.
    QCOMPARE(messages.size(), f->beeps);
}

// A step must use the modifiers that came with the click or key event, not those held by the time
// it is handled. Each row makes the two differ, so that reading the wrong one gives another
// result: a plain click taken as a Ctrl click would give 360 instead of 301.
void RunControlTest::arrowStepsByThePressNotByTheKeysHeldNow_data() {
    QTest::addColumn<bool>("byKey"); // "+" or "-" on the keyboard, else a click on an arrow
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("pressed"); // the modifiers of the click or the key
    QTest::addColumn<int>("heldNow"); // the modifiers the desktop reports while it is handled
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("display");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    // All from 300 s: one second up is 301, one minute down is 240, one hour up is 3900. The
    // minute rows go down and the others up, which is why its text is below five minutes.
    const QString second = QStringLiteral("0:05:01:00");
    const QString minute = QStringLiteral("0:04:00:00");
    const QString hour = QStringLiteral("1:05:00:00");
    QTest::newRow("click, Ctrl held by then") << false << true << none << ctrl << "301" << second;
    QTest::newRow("Ctrl-click, Alt held by then")
        << false << false << ctrl << alt << "240" << minute;
    QTest::newRow("Alt-click, let go by then") << false << true << alt << none << "3900" << hour;
    QTest::newRow("+, Alt held by then") << true << true << none << alt << "301" << second;
    QTest::newRow("Ctrl -, let go by then") << true << false << ctrl << none << "240" << minute;
    QTest::newRow("Alt +, Ctrl held by then") << true << true << alt << ctrl << "3900" << hour;
}

void RunControlTest::arrowStepsByThePressNotByTheKeysHeldNow() {
    QFETCH(bool, byKey);
    QFETCH(bool, up);
    QFETCH(int, pressed);
    QFETCH(int, heldNow);
    Window1* w = f->w;
    f->chooseTimer(300);
    // What the program is told when it asks for the keys held at the moment. It is put back after
    // the press, so that the checks run with no key held.
    f->modifiers = Qt::KeyboardModifiers(heldNow);
    if (byKey) {
        QApplication::setActiveWindow(w);
        QTRY_COMPARE(QApplication::activeWindow(), w);
        // On a button, "+" and "-" reach the window's shortcut; in the comment field they would be
        // typed as text.
        w->bt_depart()->setFocus();
        QTest::keyClick(w->bt_depart(), up ? Qt::Key_Plus : Qt::Key_Minus,
                        Qt::KeyboardModifiers(pressed));
    } else {
        QTest::mouseClick(up ? w->LittleArrows1()->upButton() : w->LittleArrows1()->downButton(),
                          Qt::LeftButton, Qt::KeyboardModifiers(pressed));
    }
    f->modifiers = Qt::NoModifier;
    QTEST(w->run().state().setting.StaticText1, "after");
    QTEST(f->display(), "display");
    QCOMPARE(f->beeps, 0);
}

void RunControlTest::heldArrowAtALimitGivesOneMessage_data() {
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("up");
    QTest::newRow("999 heures, flèche haute") << 3596400 << true;
    QTest::newRow("5 secondes, flèche basse") << 5 << false;
}

// Holding an arrow repeats its click. The message box opens inside such a repetition, while the
// button still counts as pressed, and a repetition that went on behind the box would stack up a
// second one.
void RunControlTest::heldArrowAtALimitGivesOneMessage() {
    QFETCH(int, setting);
    QFETCH(bool, up);
    f->chooseTimer(setting);
    QToolButton* arrow =
        up ? f->w->LittleArrows1()->upButton() : f->w->LittleArrows1()->downButton();
    int boxes = 0;
    whenModalShown([&boxes](QWidget* modal) {
        ++boxes;
        // The button is still held while the box is up: its repetition must not go on.
        QTest::qWait(800);
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box, modal->metaObject()->className());
        box->button(QMessageBox::Ok)->click();
    });
    // Only pressed: the release comes after the box has been answered, as with a user who keeps
    // holding the button.
    QTest::mousePress(arrow, Qt::LeftButton);
    // The first repetition comes after the auto-repeat delay and meets the limit.
    QTRY_COMPARE(boxes, 1);
    // Leaves time for the repetition to start again once the box is gone; the count must still be
    // 1 after the release.
    QTest::qWait(300);
    QTest::mouseRelease(arrow, Qt::LeftButton);
    QCOMPARE(boxes, 1);
    QCOMPARE(f->beeps, 1);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(f->w->run().state().setting.StaticText1, QString::number(setting));
}

void RunControlTest::countdownSettingFromTheKeyboard() {
    Window1* w = f->w;
    f->chooseTimer(90);
    QApplication::setActiveWindow(w);
    QTRY_COMPARE(QApplication::activeWindow(), w);
    w->bt_depart()->setFocus();
    // From 90: "+" gives 91, then Ctrl with "-" takes off a minute and gives 31. The later checks
    // look for 31 to show that nothing else has stepped.
    QTest::keyClick(w->bt_depart(), Qt::Key_Plus);
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("91"));
    QTest::keyClick(w->bt_depart(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("31"));
    // The comment field keeps its characters.
    w->Commentaire()->setFocus();
    QTest::keyClick(w->Commentaire(), Qt::Key_Plus, Qt::NoModifier, 0);
    QTest::keyClicks(w->Commentaire(), QStringLiteral("+"));
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("31"));
    QVERIFY(w->Commentaire()->text().contains(u'+'));
    // During a run the arrows are disabled, and so are the keys.
    f->press(w->bt_depart());
    // The focus is moved off the comment field, so that "+" fails to step because a run is under
    // way and not because a text field took it.
    w->bt_pause()->setFocus();
    QTest::keyClick(w->bt_pause(), Qt::Key_Plus);
    QCOMPARE(w->run().state().setting.StaticText1, QStringLiteral("31"));
    f->press(w->reset());
}

void RunControlTest::tickFollowsTheCounterOnly() {
    // However many ticks come, and however late, the display is the counter's time.
    Window1* w = f->w;
    f->press(w->bt_depart());
    // A display that added up ticks would have moved by 10 s after a thousand of 10 ms; with the
    // counter standing still it must show zero.
    for (int i = 0; i < 1000; ++i)
        f->tick();
    QCOMPARE(f->display(), QStringLiteral("0:00:00:00"));
    // 1000 h and 0.999 s in a single step: the running display cuts off the fraction, and the stop
    // shows 99 hundredths, cut and not rounded up to the next second. The hours field grows to
    // four digits.
    f->sources->advanceSeconds(3600 * 1000 + 0.999);
    f->tick();
    QCOMPARE(f->display(), QStringLiteral("1000:00:00:00"));
    f->press(w->bt_depart());
    QCOMPARE(f->display(), QStringLiteral("1000:00:00:99"));
}

// Tick i is due at 1,000,000 + i x 10,000 µs, and the expected value is the index of the next tick
// worth waking for. A reading of 1,010,000 is therefore tick 1. A target of 0 means none.
void RunControlTest::tickerSleepsOnlyThroughTicksThatChangeNothing_data() {
    // Grid of 10 ms ticks from a start reading of 1,000,000 µs.
    QTest::addColumn<double>("now");
    QTest::addColumn<double>("target");
    QTest::addColumn<qint64>("next");
    QTest::newRow("no target: the next tick") << 1'010'000.0 << 0.0 << qint64(2);
    QTest::newRow("target now: the next tick") << 1'010'000.0 << 1'010'000.0 << qint64(2);
    // (2,000,000 - 1,000,000) / 10,000 = 100, so ticks 2 to 99 are slept through.
    QTest::newRow("next whole second") << 1'010'000.0 << 2'000'000.0 << qint64(100);
    // The target lies at 99.5 ticks. Waking at 99 would be too early to show the change, so it is
    // rounded up to 100.
    QTest::newRow("target between ticks: the tick after it")
        << 1'010'000.0 << 1'995'000.0 << qint64(100);
    // The reading is at 53.72 ticks and the target, at 50, has gone by: the next tick on the grid
    // is 54, and the missed ones are not made up for.
    QTest::newRow("late tick, target passed") << 1'537'200.0 << 1'500'000.0 << qint64(54);
    // Tick 1 plus 100 ticks of 10 ms, one second in all, is the longest sleep, however far off the
    // target.
    QTest::newRow("far target: at most a second") << 1'010'000.0 << 9e12 << qint64(101);
}

void RunControlTest::tickerSleepsOnlyThroughTicksThatChangeNothing() {
    QFETCH(double, now);
    QFETCH(double, target);
    QFETCH(qint64, next);
    // Called on the class with plain numbers, so neither a running ticker nor real time has a part
    // in the result.
    QCOMPARE(RunTicker::nextTickIndex(1'000'000.0, 10'000.0, now, target), next);
}

// The one test here that lets the ticker fire by real time. The counter is still moved by hand, so
// the display value is known, while the waits depend on the event loop; hence the generous limits
// and QTRY_COMPARE.
void RunControlTest::realTicksDriveTheDisplay() {
    // With the real timer: the tick runs by itself while running and stops at a stop.
    Window1* w = f->w;
    QSignalSpy ticks(w->Timer3(), &RunTicker::timeout);
    f->press(w->bt_depart());
    QVERIFY(ticks.wait(2000));
    f->sources->advanceSeconds(7.5);
    QTRY_COMPARE(f->display(), QStringLiteral("0:00:07:00"));
    f->press(w->bt_depart());
    QVERIFY(!w->Timer3()->isActive());

    // A new start, or a resume, ticks at once, though the ticker had been told before the
    // stop or the pause to sleep to the next whole second, half a second away on the counter.
    const auto ticksAtOnceThenSleeps = [&](const char* what) {
        QVERIFY2(w->Timer3()->msUntilNextTick() <= w->Timer3()->interval(), what);
        QVERIFY(ticks.wait(2000));
        f->sources->advanceSeconds(0.5);
        // Gives the ticker time for at least one more tick, the one after which it can decide to
        // sleep.
        QTest::qWait(30);
        QVERIFY2(w->Timer3()->msUntilNextTick() > w->Timer3()->interval(), what);
    };
    f->press(w->bt_depart());
    ticksAtOnceThenSleeps("Départ");
    f->press(w->bt_pause());
    QVERIFY(!w->Timer3()->isActive());
    f->press(w->bt_pause());
    ticksAtOnceThenSleeps("Reprendre");
    f->press(w->bt_depart());
}

void RunControlTest::settingsKeptThroughLimitsAndResets() {
    Window1* w = f->w;
    // A refused step writes the limit to both settings: the start row and a reset use it.
    f->chooseTimer(60);
    // Set up first because the click below blocks in the message box: 60 - 60 = 0 is under the
    // minimum, so 5 is written and the box shown.
    whenModalShown([](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click(); });
    QTest::mouseClick(w->LittleArrows1()->downButton(), Qt::LeftButton, Qt::ControlModifier);
    f->press(w->bt_depart());
    // The start row is read from the run and the display after the reset from the setting; both
    // give 5 s, not the 60 s from before the refused step.
    QCOMPARE(f->rows().first(), (QStringList{"Temps de départ 1:", "0:00:05:00", ""}));
    f->press(w->reset());
    QCOMPARE(f->display(), QStringLiteral("0:00:05:00"));

    // A reset in Chronomètre mode leaves the countdown setting for the next switch to Timer.
    f->chooseTimer(90);
    f->press(w->RadioButton1());
    f->press(w->bt_depart());
    f->after(3);
    f->press(w->reset());
    f->press(w->RadioButton2());
    QCOMPARE(f->display(), QStringLiteral("0:01:30:00"));
    QCOMPARE(w->run().state().setting.Preference_vek_Timer, QStringLiteral("90"));
}

// Settings the arrows cannot reach, being below 5 s or not a number. Text that is no number counts
// as 0.
void RunControlTest::oddCountdownSettings_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<double>("lasts");
    QTest::newRow("0") << "0" << "0:00:00:00" << 0.0;
    QTest::newRow("1") << "1" << "0:00:01:00" << 1.0;
    QTest::newRow("not a number") << "bientôt" << "0:00:00:00" << 0.0;
}

void RunControlTest::oddCountdownSettings() {
    QFETCH(QString, setting);
    QFETCH(QString, startTime);
    QFETCH(double, lasts);
    Window1* w = f->w;
    f->press(w->RadioButton2());
    // Sets the countdown past the arrows and their limits; the mode must be Timer already for the
    // next press to start a countdown.
    w->run().configure({.countdownSetting = setting});
    f->press(w->bt_depart());
    QCOMPARE(f->rows().first(), (QStringList{"Temps de départ 1:", startTime, ""}));
    // For 1 s: 0.99 s run leaves 0.01, shown as 1, and the step after that ends it. A setting of 0
    // skips this part, yet still gets its start row and ends only at the first tick, with the
    // usual beeps and alert.
    if (lasts > 0) {
        f->after(lasts - 0.01);
        QVERIFY(w->Timer3()->isActive());
        QCOMPARE(f->display(), QStringLiteral("0:00:01:00"));
    }
    f->after(0.01);
    QVERIFY(!w->Timer3()->isActive());
    QCOMPARE(f->display(), QStringLiteral("0:00:00:00"));
    QCOMPARE(f->beeps, 3);
    Window1::instance()->alert()->PushButton1()->click();
}

// Here both comments are used: the start's and the stop's each replace the standard wording, after
// the run's number. A Timer stop, by contrast, leaves the field unread. The final difference is
// the full 12.5 s, as no intermediate time came between.
void RunControlTest::chronometreStartAndStopWithComments() {
    Window1* w = f->w;
    f->typeComment(QStringLiteral("Départ lent"));
    f->press(w->bt_depart());
    f->after(12.5);
    f->typeComment(QStringLiteral("Arrivée"));
    f->press(w->bt_depart());
    const QList<QStringList> expected{
        {"1: Départ lent", "0:00:00:00", ""},
        {"1: Arrivée", "0:00:12:50", "+  0:00:12:50"},
        {separatorRow, "", ""},
        {"", "", ""},
    };
    QCOMPARE(f->rows(), expected);
    QCOMPARE(w->Commentaire()->text(), QString());
    QCOMPARE(Window1::instance()->run().state().no_de_chrono, 2);
}

// ---- what a lap repaints ----

namespace {
// The regions the window's widgets repaint, in the window's pixels.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* window) : m_window(window) {
        // A filter on the application sees the paint events of all the widgets, without each
        // having to be known here. Qt removes it when the recorder is destroyed, so recording
        // lasts as long as the object does.
        QCoreApplication::instance()->installEventFilter(this);
    }
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Widgets of other windows are left out. Each region arrives in its widget's own
            // coordinates and is moved by that widget's place in the window, so that regions from
            // different widgets can be added up.
            if (widget->window() == m_window)
                painted += static_cast<QPaintEvent*>(event)->region().translated(
                    widget->mapTo(m_window, QPoint(0, 0)));
        }
        // False passes the event on: the recorder only watches, and returning true would keep the
        // widget from painting.
        return false;
    }

private:
    QWidget* m_window;
};

// The window as the screen shows it is the window as a repaint of all of it draws it. The
// clock's second may fall between the two pictures: its new time is then drawn, and the
// pictures taken again; pixels a repaint missed stay missed.
bool drawnAsAWhole(QWidget* window) {
    const auto rgb = [](const QPixmap& pixmap) {
        // Both pictures are brought to one format without transparency, since images in different
        // formats would not compare equal even with the same colours.
        return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Delivers the paints still waiting, without which the screen's picture would be merely
        // late and not wrong.
        QApplication::processEvents();
        if (rgb(window->screen()->grabWindow(window->winId())) == rgb(window->grab()))
            return true;
    }
    return false;
}

// Where the group's style puts its caption, in the group.
QRect captionLabel(QGroupBox* group) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return group->style()
        ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
}

// Gives the same window coordinates as PaintRecorder, so that the results can be intersected with
// a painted region.
QRect inWindow(QWidget* widget, const QRect& rect) {
    return rect.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
}
} // namespace

void RunControlTest::lapRepaintsOnlyWhatItChanges_data() {
    QTest::addColumn<int>("rowsBefore");
    QTest::newRow("empty list") << 0;
    QTest::newRow("a few rows") << 1;
    // -1: one row fewer than the list shows, so that the laps bring the scroll bar and then
    // shorten its handle.
    QTest::newRow("the list about to overflow") << -1;
    QTest::newRow("more rows than the list shows") << 200;
}

// A lap draws its new row, the row that loses the selection, the group's caption and the
// emptied comment field, and nothing else: what stays on screen is what a whole repaint of
// the window would draw.
void RunControlTest::lapRepaintsOnlyWhatItChanges() {
    QFETCH(int, rowsBefore);
    Window1* w = f->w;
    ListBox* list = w->ListBox1();
    // Turns -1 into a count that depends on the window: with a viewport of 100 pixels and rows of
    // 20, 5 fit and 4 are put in. The start row fills the fifth place and the first lap overflows.
    if (rowsBefore < 0)
        rowsBefore += list->viewport()->height() / list->verticalHeader()->defaultSectionSize();
    RowStore rows;
    for (int i = 0; i < rowsBefore; ++i)
        rows.append(QStringLiteral("Tour %1").arg(i + 1).toUtf8(), "0:00:12:34", "+  0:00:01:00");
    list->rows()->replaceAllRows(std::move(rows));
    // Gives the run's first row a selected row to take over from, as in a list already in use.
    list->selectLastRow();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    f->press(w->bt_depart());
    QApplication::processEvents();
    // The laps below send Return to the focus widget, which only records an intermediate time if
    // that is the comment field and not, say, a cell's editor.
    QCOMPARE(QApplication::focusWidget(), w->Commentaire());
    QVERIFY2(drawnAsAWhole(w), "after Départ");

    // What a lap 1.5 s on repaints; the whole repaints of the checks are the test's own.
    const auto lapPainted = [&] {
        f->after(1.5);
        QApplication::processEvents();
        const PaintRecorder recorder(w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        return recorder.painted;
    };
    const auto* caption = dynamic_cast<const CaptionGroupBox*>(w->GroupBox2());
    QVERIFY(caption);
    for (int lap = 1; lap <= 3; ++lap) {
        f->typeComment(QStringLiteral("Tour rapide %1").arg(lap));
        // Read before the lap, since only a change in the bar's visibility excuses repainting all
        // the rows.
        const bool barShownBefore = list->verticalScrollBar()->isVisible();
        const QRegion painted = lapPainted();
        QCOMPARE(f->selectedRow(), list->rows()->count() - 1);

        // Comes after the region has been recorded: grab() makes every widget paint, which would
        // otherwise count as painted by the lap.
        QVERIFY2(drawnAsAWhole(w), qPrintable(QStringLiteral("after lap %1").arg(lap)));

        // Nothing of the list but its last two rows (and the scroll bar that follows them),
        // nothing of the group's frame but its caption's strip and the comment field.
        QWidget* area = list->viewport();
        const int shownRows = area->height() / list->rowHeight(0);
        const int lastRow = list->rows()->count() - 1;
        QRegion untouched;
        // Stops before the last two rows, the new one and the one that lost the selection. With
        // lastRow 10 and five rows shown, rows 5 to 8 must stay untouched. Uniting the first and
        // last columns' rectangles covers the full width.
        for (int row = std::max(0, lastRow - shownRows); row < lastRow - 1; ++row)
            untouched += inWindow(area, list->visualRect(list->rows()->index(row, 0)) |
                                            list->visualRect(list->rows()->index(row, 2)));
        QGroupBox* group = w->GroupBox2();
        // The frame from 16 pixels down, minus the comment field, which lies over the group and is
        // repainted when it is emptied.
        untouched += QRegion(inWindow(group, group->rect().adjusted(0, 16, 0, 0))) -
                     inWindow(w->Commentaire(), w->Commentaire()->rect());
        // The caption's words stay: only its number changes.
        QString words = group->title();
        // Strips the number from the end, leaving the wording and its spaces: its width tells
        // where the part that may change begins.
        while (!words.isEmpty() && words.back().isDigit())
            words.chop(1);
        const QRect label = captionLabel(group);
        untouched += QRegion(inWindow(group, QRect(label.left(), label.top(),
                                                   group->fontMetrics().horizontalAdvance(words) - 6,
                                                   label.height()))) -
                     inWindow(w->Commentaire(), w->Commentaire()->rect());
        // (The lap that brings the scroll bar narrows the list: all of its rows are new.)
        QScrollBar* bar = list->verticalScrollBar();
        if (barShownBefore == bar->isVisible())
            QVERIFY2((painted & untouched).isEmpty(),
                     qPrintable(QStringLiteral("lap %1 repainted more than it changed").arg(lap)));
        // A scroll bar already shown repaints the rows its handle's ends pass, not all of it
        // (the first lap may find it drawn while the window was not yet active).
        if (lap > 1 && barShownBefore && bar->isVisible()) {
            int barPainted = 0;
            // The rectangles of a QRegion do not overlap, so their areas add up to the number of
            // pixels painted. The lap passes if that is less than half of the bar.
            for (const QRect& rect : painted & inWindow(bar, bar->rect()))
                barPainted += rect.width() * rect.height();
            QVERIFY2(barPainted * 2 < bar->width() * bar->height(),
                     qPrintable(QStringLiteral("lap %1 repainted the whole scroll bar").arg(lap)));
        }
    }

    // A lap without a comment leaves the empty field as it is, caret and all, and the group
    // draws its caption's new number alone, where its last whole paint drew the caption.
    const int captionOnly = caption->captionOnlyPaints();
    const QRegion painted = lapPainted();
    QVERIFY(!painted.isEmpty());
    QCOMPARE(caption->captionOnlyPaints(), captionOnly + 1);
    QVERIFY2(drawnAsAWhole(w), "after a lap without a comment");
    QVERIFY2((painted & inWindow(w->Commentaire(), w->Commentaire()->rect())).isEmpty(),
             "a lap without a comment repainted the comment field");
}

// A caption whose end reaches under the comment field's rounded corner is repainted there too.
// With the field raised into the caption's digits and its right corner moved across the
// caption's end, point by point, every lap leaves the window as a whole repaint draws it: the
// lap whose number gains a digit (and whose caption may be placed anew) among them.
void RunControlTest::captionUnderTheFieldsCornerIsRepainted() {
    Window1* w = f->w;
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    f->press(w->bt_depart());
    QLineEdit* field = w->Commentaire();
    QGroupBox* group = w->GroupBox2();
    const QRect placed = field->geometry();
    // Worked out anew on each call, because the caption changes with every lap. Moving it by the
    // group's position gives the coordinates in which the field's geometry is set below.
    const auto label = [group] { return captionLabel(group).translated(group->pos()); };
    // Seventeen laps, one per offset. The caption starts at 1 and goes up by one each time, so the
    // ninth lap, at offset 0, is the one that turns 9 into 10.
    for (int offset = -8; offset <= 8; ++offset) {
        QRect raised = placed;
        // setTop() and setRight() move one edge and keep the opposite one, so the field is
        // stretched over the caption and not shifted.
        raised.setTop(label().center().y());
        raised.setRight(label().right() + offset);
        field->setGeometry(raised);
        // Checked before the lap as well, so that a failure below is due to the lap and not to
        // moving the field.
        QVERIFY(drawnAsAWhole(w));
        f->after(1.5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(drawnAsAWhole(w), qPrintable(QStringLiteral("the field's corner %1 points from "
                                                             "the caption's end")
                                                  .arg(offset)));
    }
    field->setGeometry(placed);
}

// A caption is drawn alone, where the last whole paint drew the caption, only when it is as
// wide: in a font that kerns the pair "11" (Liberation Sans), "10" and "12" are as wide,
// "11" and "100" are not.
void RunControlTest::captionDrawnAloneOnlyWhenAsWide() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    // QFontInfo reports the font really used, which is a substitute if the wanted one is absent.
    // Its digits could have other widths, and the expectations below would not hold.
    if (QFontInfo(font).family() != QStringLiteral("Liberation Sans"))
        QSKIP("Liberation Sans is not installed");
    const auto* box = dynamic_cast<const CaptionGroupBox*>(f->w->GroupBox2());
    QVERIFY(box);
    const QString words = QStringLiteral("Etiquette pour le temps intermédiaire  ");
    f->w->GroupBox2()->setFont(font);
    f->w->GroupBox2()->setTitle(words + QStringLiteral("10"));
    // An empty rectangle means that the change cannot be drawn alone and the group has to be
    // painted whole. Setting the title is not enough to know the place; a paint is needed first.
    QVERIFY(box->captionChangeRect(words + QStringLiteral("10"), words + QStringLiteral("12")).isEmpty()); // not drawn yet
    // Taken for its side effect: it paints the group whole, and the box then knows where the
    // caption was drawn and how wide.
    f->w->GroupBox2()->grab();
    const QRect drawn = box->captionChangeRect(words + QStringLiteral("10"), words + QStringLiteral("10"));
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(box->captionChangeRect(words + QStringLiteral("10"), words + QStringLiteral("12")), drawn);
    // Neither caption is the one last drawn, but both are as wide as it, so the same place still
    // serves.
    QCOMPARE(box->captionChangeRect(words + QStringLiteral("12"), words + QStringLiteral("13")), drawn);
    // Kerning draws the two 1s closer together, so this caption is narrower than "10" although it
    // has as many characters; counting digits would not be enough.
    QVERIFY(box->captionChangeRect(words + QStringLiteral("10"), words + QStringLiteral("11")).isEmpty());
    QVERIFY(box->captionChangeRect(words + QStringLiteral("10"), words + QStringLiteral("100")).isEmpty());
    QVERIFY(box->captionChangeRect(words + QStringLiteral("10"),
                                   QStringLiteral("Etiquette pour le temps de départ"))
                .isEmpty());
    // Another font, another look: nothing is known of it until it is drawn.
    f->w->GroupBox2()->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QVERIFY(box->captionChangeRect(words + QStringLiteral("10"), words + QStringLiteral("12")).isEmpty());
}

// Under a style that does not tell the group where its caption is drawn, each lap draws the
// group whole, and what stays on screen is still what a whole repaint of the window draws.
void RunControlTest::captionDrawnWholeUnderAStyleThatDoesNotTell() {
    Window1* w = f->w;
    QGroupBox* group = w->GroupBox2();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // setStyle() does not take ownership. The style has to outlive its use by the group, which is
    // why the last line of the test takes it off again before the pointer destroys it.
    group->setStyle(fusion.get()); // inside a style sheet's style, as the program's own is
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    f->press(w->bt_depart());
    for (int lap = 1; lap <= 3; ++lap) {
        f->after(1.5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(drawnAsAWhole(w), qPrintable(QStringLiteral("after lap %1").arg(lap)));
    }
    // Zero shows that each lap took the path of painting the whole group; the picture checks in
    // the loop alone would not tell the two paths apart.
    QCOMPARE(dynamic_cast<const CaptionGroupBox*>(group)->captionOnlyPaints(), 0);
    group->setStyle(nullptr);
}

// Supplies main() with an application object and runs the slots. The moc output is included after
// it because a class with Q_OBJECT is defined in a source file, where no header would bring it in.
QTEST_MAIN(RunControlTest)
#include "tst_run_control.moc"
