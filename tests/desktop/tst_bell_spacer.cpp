// The X bells that stand in for the desktop's sound are kept apart, by the event loop.
#include "desktop/bell_spacer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

// Stands in for the event loop's timers: the test decides when each one fires.
struct FakeTimers {
    struct Pending {
        int delayMs;
        std::function<void()> task;
    };
    std::vector<Pending> pending;

    BellSpacer::Scheduler scheduler() {
        return [this](int delayMs, std::function<void()> task) {
            pending.push_back({delayMs, std::move(task)});
        };
    }
    // Fires the one timer waiting; false when there is none.
    bool fire() {
        if (pending.empty())
            return false;
        const Pending next = std::move(pending.front());
        pending.erase(pending.begin());
        next.task();
        return true;
    }
};

} // namespace

class BellSpacerTest : public QObject {
    Q_OBJECT
private slots:
    void bellsInARowRingOneSpacingApart_data() {
        QTest::addColumn<int>("bells");
        QTest::addColumn<int>("heard"); // however many are rung, a burst is cut
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("the alarm's three") << 3 << 3;
        QTest::newRow("a burst of refused clicks") << 30 << int(1 + BellSpacer::maxWaiting);
    }
    void bellsInARowRingOneSpacingApart() {
        QFETCH(int, bells);
        QFETCH(int, heard);
        FakeTimers timers;
        BellSpacer spacer(300, timers.scheduler());
        int rung = 0;
        for (int i = 0; i < bells; ++i)
            spacer.ring([&rung] { ++rung; });
        // The first at once, each next one only when a whole spacing has passed.
        QCOMPARE(rung, 1);
        for (int expected = 2; expected <= heard; ++expected) {
            QCOMPARE(int(timers.pending.size()), 1);
            QCOMPARE(timers.pending.front().delayMs, 300);
            QVERIFY(timers.fire());
            QCOMPARE(rung, expected);
        }
        // The rest after the last bell: then nothing more.
        QVERIFY(timers.fire());
        QCOMPARE(rung, heard);
        QVERIFY(timers.pending.empty());
    }

    void aBellAfterTheRestRingsAtOnceOneDuringItWaits() {
        FakeTimers timers;
        BellSpacer spacer(300, timers.scheduler());
        QStringList rung;
        spacer.ring([&rung] { rung << "premier"; });
        QVERIFY(timers.fire()); // the spacing has passed
        spacer.ring([&rung] { rung << "deuxième"; });
        QCOMPARE(rung, (QStringList{"premier", "deuxième"}));
        spacer.ring([&rung] { rung << "troisième"; }); // within the second's spacing
        QCOMPARE(rung.size(), 2);
        QVERIFY(timers.fire());
        QCOMPARE(rung, (QStringList{"premier", "deuxième", "troisième"}));
    }

    // With the event loop's own timers: it goes on between the bells. The gaps are printed.
    void theEventLoopRunsBetweenBells() {
        BellSpacer spacer(60);
        QElapsedTimer clock;
        clock.start();
        QList<qint64> times;
        bool loopRan = false;
        QTimer::singleShot(0, this, [&loopRan] { loopRan = true; });
        for (int i = 0; i < 3; ++i)
            spacer.ring([&] {
                times << clock.nsecsElapsed() / 1000;
                if (times.size() == 2)
                    QVERIFY(loopRan);
            });
        QCOMPARE(times.size(), 1); // ringing did not wait for the others
        QTRY_COMPARE(times.size(), 3);
        qInfo("bells at %lld, %lld, %lld us (spacing 60 ms)", times[0], times[1], times[2]);
    }
};

QTEST_GUILESS_MAIN(BellSpacerTest)
#include "tst_bell_spacer.moc"
