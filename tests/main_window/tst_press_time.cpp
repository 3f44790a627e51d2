// Each press is recorded at the time it was made, by its input event's timestamp, however
// late the program gets to handle it.
#include "run_fixture.h"

#include "desktop/input_event_time.h"

#include <QKeyEvent>
#include <QMouseEvent>

class PressTimeTest : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with the window active and the keyboard in the comment field, where
    // Return presses the default button.
    void init() {
        f = std::make_unique<RunFixture>();
        f->w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->w));
        f->w->Commentaire()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f->w->Commentaire());
    }
    void cleanup() { f.reset(); }

    void lapIsRecordedAtItsPress_data();
    void lapIsRecordedAtItsPress();
    void aPressNeverGoesBeforeTheLastOneRecorded();
    void pressesAreAsFarApartAsTheirTimestamps();

private:
    enum class Press { Return, Space, Mouse, MouseDraggedOff };
    void sendKey(QWidget* to, QEvent::Type type, Qt::Key key, quint64 timestamp);
    void sendMouse(QPushButton* to, QEvent::Type type, QPoint at, quint64 timestamp);
    std::unique_ptr<RunFixture> f;
};

void PressTimeTest::sendKey(QWidget* to, QEvent::Type type, Qt::Key key, quint64 timestamp) {
    QKeyEvent event(type, key, Qt::NoModifier,
                    key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
    event.setTimestamp(timestamp);
    QApplication::sendEvent(to, &event);
}

void PressTimeTest::sendMouse(QPushButton* to, QEvent::Type type, QPoint at, quint64 timestamp) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(to->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(to, &event);
}

void PressTimeTest::lapIsRecordedAtItsPress_data() {
    QTest::addColumn<int>("press");
    QTest::addColumn<qint64>("ageMicros");  // the event's age when it is handled
    QTest::addColumn<qint64>("holdMicros"); // how long a button is held before it is let go
    QTest::addColumn<std::optional<qint64>>("timestamp"); // a timestamp of no known clock
    QTest::addColumn<bool>("realtime"); // dated by the realtime clock, as Weston dates events
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<int>("undated"); // presses dated when handled instead of by their event
    const auto r = [](Press p) { return int(p); };
    const std::optional<qint64> none;
    // The lap is handled 10 s after the start, itself pressed and handled at once.
    QTest::newRow("Return, fresh")
        << r(Press::Return) << 0LL << 0LL << none << false << "0:00:10:00" << 0;
    QTest::newRow("Return, 40 ms old")
        << r(Press::Return) << 40'000LL << 0LL << none << false << "0:00:09:96" << 0;
    QTest::newRow("Return, 40 ms old, by the realtime clock")
        << r(Press::Return) << 40'000LL << 0LL << none << true << "0:00:09:96" << 0;
    QTest::newRow("Return, 1.5 s old: a stalled machine")
        << r(Press::Return) << 1'500'000LL << 0LL << none << false << "0:00:08:50" << 0;
    QTest::newRow("Return, 3 s old: no clock of ours, dated when handled")
        << r(Press::Return) << 3'000'000LL << 0LL << none << false << "0:00:10:00" << 1;
    QTest::newRow("Return, 50 ms in the future: dated when handled")
        << r(Press::Return) << -50'000LL << 0LL << none << false << "0:00:10:00" << 1;
    QTest::newRow("Return, from another clock: dated when handled")
        << r(Press::Return) << 0LL << 0LL << std::optional<qint64>(1'234'567) << false
        << "0:00:10:00" << 1;
    QTest::newRow("Space held 150 ms: dated at its press")
        << r(Press::Space) << 0LL << 150'000LL << none << false << "0:00:09:85" << 0;
    QTest::newRow("mouse held 150 ms: dated at its press, not its release")
        << r(Press::Mouse) << 0LL << 150'000LL << none << false << "0:00:09:85" << 0;
    QTest::newRow("mouse dragged off, then a click of a script: the dropped press is forgotten")
        << r(Press::MouseDraggedOff) << 0LL << 150'000LL << none << false << "0:00:10:00" << 0;
}

void PressTimeTest::lapIsRecordedAtItsPress() {
    QFETCH(int, press);
    QFETCH(qint64, ageMicros);
    QFETCH(qint64, holdMicros);
    QFETCH(std::optional<qint64>, timestamp);
    QFETCH(bool, realtime);
    QFETCH(QString, recorded);
    QFETCH(int, undated);
    Window1* w = f->w;

    // Départ by Return, pressed and handled at once.
    sendKey(QApplication::focusWidget(), QEvent::KeyPress, Qt::Key_Return,
            f->sources->eventTimestamp());
    QCOMPARE(f->w->bt_depart()->text(), QStringLiteral("Stop"));
    const int undatedBefore = InputEventTime::undatedCount();

    QPushButton* lap = w->intermediaire();
    const Press kind = Press(press);
    if (kind == Press::Return) {
        f->sources->advanceSeconds(10);
        const quint64 stamp = timestamp ? quint64(*timestamp)
                              : ageMicros >= 0
                                  ? f->sources->eventTimestamp(ageMicros, realtime)
                                  : f->sources->eventTimestamp(0) + quint64(-ageMicros / 1000);
        sendKey(QApplication::focusWidget(), QEvent::KeyPress, Qt::Key_Return, stamp);
        sendKey(QApplication::focusWidget(), QEvent::KeyRelease, Qt::Key_Return, stamp);
    } else {
        f->sources->advanceMicros(10'000'000 - holdMicros);
        const QPoint inside = lap->rect().center();
        if (kind == Press::Space) {
            lap->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), lap);
            sendKey(QApplication::focusWidget(), QEvent::KeyPress, Qt::Key_Space,
                    f->sources->eventTimestamp());
        } else {
            sendMouse(lap, QEvent::MouseButtonPress, inside, f->sources->eventTimestamp());
        }
        f->sources->advanceMicros(holdMicros);
        if (kind == Press::Space)
            sendKey(QApplication::focusWidget(), QEvent::KeyRelease, Qt::Key_Space,
                    f->sources->eventTimestamp());
        else if (kind == Press::Mouse)
            sendMouse(lap, QEvent::MouseButtonRelease, inside, f->sources->eventTimestamp());
        else {
            sendMouse(lap, QEvent::MouseButtonRelease, QPoint(-40, -40),
                      f->sources->eventTimestamp());
            QCOMPARE(f->rows().size(), 1); // let go off the button: no lap
            lap->click();                  // a click with no press of its own
        }
    }
    QCOMPARE(f->rows().size(), 2);
    QCOMPARE(f->lastRow().value(1), recorded);
    QCOMPARE(InputEventTime::undatedCount() - undatedBefore, undated);
}

void PressTimeTest::aPressNeverGoesBeforeTheLastOneRecorded() {
    // A lap clicked by a menu or a script is dated when handled; a key press handled after it
    // but made before it is recorded at the same time, never before: the rows stay in order
    // and no difference is negative.
    Window1* w = f->w;
    sendKey(QApplication::focusWidget(), QEvent::KeyPress, Qt::Key_Return,
            f->sources->eventTimestamp());
    f->sources->advanceSeconds(2);
    w->intermediaire()->click();
    f->sources->advanceMicros(1000);
    sendKey(QApplication::focusWidget(), QEvent::KeyPress, Qt::Key_Return,
            f->sources->eventTimestamp(300'000));
    const QList<QStringList> rows = f->rows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[1].value(1), QStringLiteral("0:00:02:00"));
    QCOMPARE(rows[2].value(1), QStringLiteral("0:00:02:00"));
    QCOMPARE(rows[2].value(2), QStringLiteral("+  0:00:00:00"));
}

void PressTimeTest::pressesAreAsFarApartAsTheirTimestamps() {
    // The start handled 0.7 ms after it was made, the lap at once: however soon each press is
    // handled, a lap made exactly 10 s after the start is recorded as 10 s, not a hundredth less.
    const quint64 start = f->sources->eventTimestamp();
    f->sources->advanceMicros(700);
    sendKey(QApplication::focusWidget(), QEvent::KeyPress, Qt::Key_Return, start);
    f->sources->advanceMicros(10'000'000 - 700);
    sendKey(QApplication::focusWidget(), QEvent::KeyPress, Qt::Key_Return,
            f->sources->eventTimestamp());
    QCOMPARE(f->lastRow().value(1), QStringLiteral("0:00:10:00"));
}

QTEST_MAIN(PressTimeTest)
#include "tst_press_time.moc"
