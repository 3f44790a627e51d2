// The run behaviour table played on the real main window.
#include "run_cases.h"
#include "run_fixture.h"

#include "main_window/little_arrows.h"
#include "main_window/run_ticker.h"

#include <QGroupBox>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

// Replays each case's list of actions on the main window and, after each action, flattens what can
// be observed into one line of text that must equal the step's expected string. State carries over
// from step to step within a case, so the order of steps matters, and a new fixture is built for
// each case. Time comes from the fixture's sources, which the wait actions advance. The helpers
// below turn widget and ticker state into the short tokens of that line.
class RunTableTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the two slots by the _data suffix, so renaming one without the other breaks
    // the link.
    void table_data();
    void table();
};

namespace {

// isEnabled() is also false when a parent is disabled, so "-" can come from the enclosing
// container.
QString onOff(const QWidget* control) {
    return control->isEnabled() ? QStringLiteral("+") : QStringLiteral("-");
}

QString nameOf(const Window1* w, const QWidget* focus) {
    const QList<std::pair<const QWidget*, const char*>> names{
        {w->bt_depart(), "depart"},    {w->bt_pause(), "pause"},
        {w->intermediaire(), "inter"}, {w->reset(), "reset"},
        {w->efface_liste(), "efface"}, {w->RadioButton1(), "chrono"},
        {w->RadioButton2(), "timer"},  {w->Commentaire(), "comment"},
        {w->ListBox1(), "list"},       {Window1::instance()->alert()->PushButton1(), "alert"},
    };
    if (!focus)
        return QStringLiteral("none");
    for (const auto& [control, name] : names)
        if (control == focus)
            return QString::fromLatin1(name);
    // A focused widget outside the table is reported by class name, so unexpected focus shows up
    // in the comparison.
    return QStringLiteral("other:") + QString::fromLatin1(focus->metaObject()->className());
}

// Lists each marked button instead of stopping at the first: two defaults would read
// "depart,reset".
QString defaultButton(const Window1* w) {
    QStringList marked;
    for (const auto& [button, name] :
         {std::pair<QPushButton*, const char*>{w->bt_depart(), "depart"},
          {w->bt_pause(), "pause"},
          {w->intermediaire(), "inter"},
          {w->reset(), "reset"},
          {w->efface_liste(), "efface"}})
        if (button->isDefault())
            marked << QString::fromLatin1(name);
    return marked.isEmpty() ? QStringLiteral("none") : marked.join(u',');
}

// "off", "next" (the very next tick), or how long the ticker sleeps from now, in microseconds.
QString tickerState(const RunTicker* ticker, double now) {
    if (!ticker->isActive())
        return QStringLiteral("off");
    // A target equal to now already counts as "next". With now at 1000, a target of 1000 gives
    // "next" and 1500 gives "+500"; the cast drops any fraction.
    if (ticker->wakeTarget() <= now)
        return QStringLiteral("next");
    return QStringLiteral("+") + QString::number(qint64(ticker->wakeTarget() - now));
}

} // namespace

void RunTableTest::table_data() {
    // Only the index travels through the data table; table() calls runCases() again and picks by
    // it, so the list must keep its order between calls.
    QTest::addColumn<int>("index");
    const QList<RunCase> cases = runCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << i;
}

void RunTableTest::table() {
    QFETCH(int, index);
    // Copied, so the step references in the loop stay valid after the returned list is gone.
    const RunCase runCase = runCases().at(index);
    RunFixture f;
    Window1* w = f.w;
    w->activateWindow();
    // Without an active window QApplication::focusWidget() is null, which would upset "foc=" and
    // the "return" action.
    QVERIFY(QTest::qWaitForWindowActive(w));
    int rowsSeen = 0;
    // When the variable is set, even to nothing, steps are printed as table source lines and not
    // compared.
    const bool print = qEnvironmentVariableIsSet("VEK_PRINT_RUN_TABLE");

    for (const RunStep& step : runCase.steps) {
        const QString& a = step.action;
        // Suffixes combine: "up+ctrl+alt" yields both modifiers, plain "up" none.
        const auto arrowModifiers = [&] {
            Qt::KeyboardModifiers m;
            if (a.contains("+ctrl"))
                m |= Qt::ControlModifier;
            if (a.contains("+alt"))
                m |= Qt::AltModifier;
            return m;
        };
        if (a == "depart")
            f.press(w->bt_depart());
        else if (a == "pause")
            f.press(w->bt_pause());
        else if (a == "inter")
            f.press(w->intermediaire());
        else if (a == "reset")
            f.press(w->reset());
        else if (a == "chrono")
            f.press(w->RadioButton1());
        else if (a == "timer")
            f.press(w->RadioButton2());
        else if (a == "ok")
            f.press(Window1::instance()->alert()->PushButton1());
        else if (a == "return") {
            // The key goes to whichever control has focus, so its effect depends on the steps
            // before.
            QWidget* target = QApplication::focusWidget();
            QVERIFY2(target, "no control has the keyboard focus");
            QTest::keyClick(target, Qt::Key_Return);
        } else if (a.startsWith("up") || a.startsWith("down")) {
            LittleArrows* arrows = w->LittleArrows1();
            a.startsWith("up") ? emit arrows->upPressed(arrowModifiers())
                               : emit arrows->downPressed(arrowModifiers());
        } else if (a.startsWith("comment:"))
            f.typeComment(a.mid(8));
        else if (a.startsWith("wait:"))
            f.sources->advanceSeconds(a.mid(5).toDouble());
        else if (a.startsWith("after:"))
            f.after(a.mid(6).toDouble());
        else if (a == "tick")
            f.tick();
        else
            QFAIL(qPrintable("unknown action " + a));

        const QList<QStringList> rows = f.rows();
        QStringList added;
        // Only rows past the previous count are reported: after 2 seen and 3 present, just
        // rows[2]. If the list shrinks, nothing is added and the count follows it down.
        for (int i = rowsSeen; i < rows.size(); ++i)
            added << rows[i].join(u'|');
        rowsSeen = int(rows.size());
        // The "b=" signs follow a fixed order: depart, pause, inter, reset, efface, chrono, timer,
        // arrows, then "v" if the arrows are visible. Changing any order or separator below
        // invalidates the expected strings.
        RunTicker* ticker = w->Timer3();
        LittleArrows* arrows = w->LittleArrows1();
        const QString seen =
            QStringList{
                "d=" + f.display(),
                "b=" + w->bt_depart()->text() + "/" + w->bt_pause()->text() + " " +
                    onOff(w->bt_depart()) + onOff(w->bt_pause()) + onOff(w->intermediaire()) +
                    onOff(w->reset()) + onOff(w->efface_liste()) + onOff(w->RadioButton1()) +
                    onOff(w->RadioButton2()) + onOff(arrows) +
                    (arrows->isVisible() ? QStringLiteral("v") : QString()),
                "def=" + defaultButton(w),
                "foc=" + nameOf(w, QApplication::focusWidget()),
                "tick=" + tickerState(ticker, f.sources->counter()),
                "beeps=" + QString::number(f.beeps),
                "alert=" + QString::number(Window1::instance()->alert()->isVisible()),
                "run=" + QString::number(w->run().state().no_de_chrono),
                "grp=" + w->GroupBox2()->title(),
                "rows=" + added.join(u'¶'),
                "sel=" + QString::number(f.selectedRow()),
            }
                .join(QStringLiteral(" · "));
        // Times of day in rows are those of the fake wall clock: fixed, so written as literals.
        if (print)
            std::printf("        {\"%s\", \"%s\"},\n", qPrintable(a), qPrintable(seen));
        else
            QCOMPARE(seen, step.seen);
    }
    // A case may end with the alert still showing.
    Window1::instance()->alert()->hide();
}

// The moc output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(RunTableTest)
#include "tst_run_table.moc"
