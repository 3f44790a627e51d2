#include "app/caret_rest.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {
// Counts the repaints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Waits as the program's own event loop does, sleeping between events (QTest::qWait polls
// instead, and the program's loop would never be about to sleep).
void waitInLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool restsWithin(const CaretRest& rest, int ms) {
    for (int waited = 0; !rest.isResting() && waited < ms; waited += 50)
        waitInLoop(50);
    return rest.isResting();
}

int repaintsWithin(PaintCounter& counter, int ms) {
    counter.count = 0;
    waitInLoop(ms);
    return counter.count;
}
} // namespace

class CaretRestTest : public QObject {
    Q_OBJECT
private slots:
    // The caret blinks while the user types, rests (no repaint at all) after the time without
    // input, and blinks again at the next key, at the desktop's own pace.
    void theCaretRestsAfterATimeWithoutTyping() {
        QStyleHints* hints = QGuiApplication::styleHints();
        hints->setCursorFlashTime(200);
        QWidget window;
        auto* field = new QLineEdit(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(field);
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(field->hasFocus());
        PaintCounter counter(field);

        auto rest = std::make_unique<CaretRest>(600);
        QTest::keyClick(field, Qt::Key_A);
        QVERIFY(!rest->isResting());
        QVERIFY2(repaintsWithin(counter, 900) >= 3, "the caret blinks while typing");

        QVERIFY(restsWithin(*rest, 2000));
        QCOMPARE(hints->cursorFlashTime(), 0);
        QCOMPARE(repaintsWithin(counter, 700), 0);

        QTest::keyClick(field, Qt::Key_B);
        QVERIFY(!rest->isResting());
        QCOMPARE(hints->cursorFlashTime(), 200);
        QCOMPARE(field->text(), QStringLiteral("ab"));
        QVERIFY2(repaintsWithin(counter, 900) >= 3, "the caret blinks again");

        // A click wakes it too; a program that ends while it rests gives the time back.
        QVERIFY(restsWithin(*rest, 2000));
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(!rest->isResting());
        QVERIFY(restsWithin(*rest, 2000));
        rest.reset();
        QCOMPARE(hints->cursorFlashTime(), 200);
    }
};

QTEST_MAIN(CaretRestTest)
#include "tst_caret_rest.moc"
