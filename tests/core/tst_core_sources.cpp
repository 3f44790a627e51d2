/*
 * Exercises the time sources, the conversion of an event's timestamp into a counter reading, the
 * French date and time texts, and the starting values of a run and of the shared variables.
 * Readings of the real clocks are not known beforehand, so they are checked by order, wholeness or
 * nearness; the conversions and texts get fixed inputs. A slot whose name ends in _data fills a
 * table, and Qt Test runs the slot of the same name once for each row.
 */
#include "core/Variables_globales.h"
#include "core/clock_sources.h"
#include "core/timing_run.h"
#include "fake_sources.h"

#include <QTest>
#include <cmath>
#include <ctime>

class CoreSources : public QObject {
    Q_OBJECT
private slots:
    void systemCounterIsWholeMicrosecondsAndNeverGoesBack() {
        double previous = MicrosecondCounter::read();
        for (int i = 0; i < 10000; ++i) {
            const double reading = MicrosecondCounter::read();
            QCOMPARE(std::floor(reading), reading);
            // Equal neighbours are accepted: the loop can read more than once within one
            // microsecond.
            QVERIFY(reading >= previous);
            previous = reading;
        }
    }

    void systemCounterIncludesTimeSpentSuspended() {
        // The boot-time clock is the monotonic clock plus the time spent suspended, so it is
        // never behind it; a counter built on the monotonic clock could be.
        timespec mono{};
        // The monotonic clock is read first, so the time that passes before the counter is read
        // can only put the counter further ahead.
        clock_gettime(CLOCK_MONOTONIC, &mono);
        // The integer division drops the part below a microsecond, as the counter gives whole
        // microseconds: 1,999 ns count as 1. With the fraction kept, a counter read in the same
        // microsecond would look behind.
        const double monotonicMicros = double(mono.tv_sec) * 1e6 + double(mono.tv_nsec / 1000);
        QVERIFY(MicrosecondCounter::read() >= monotonicMicros);
    }

    void sourcesCanBeReplacedAndPutBack() {
        {
            // The inner block ends the fake's life before the real sources are read below, so its
            // destruction is what has to put them back.
            FakeSources fake;
            QCOMPARE(MicrosecondCounter::read(), fake.counter());
            fake.advanceSeconds(1.5);
            QCOMPARE(MicrosecondCounter::read(), fake.counter());
            QCOMPARE(WallClock::now(), fake.wallClock());
        }
        const double real = MicrosecondCounter::read();
        QVERIFY(std::abs(real - MicrosecondCounter::systemReading()) < 1e6);
        QVERIFY(std::abs(WallClock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    // The age is the event clock's now less the timestamp times 1000, and is taken off the
    // counter's now. For the 40 ms row: 5,000,123,456 - 5,000,083,000 = 40,456.
    void pressTimeFromAnEventTimestamp_data() {
        QTest::addColumn<quint64>("timestamp");
        QTest::addColumn<double>("eventClockNow"); // microseconds
        QTest::addColumn<double>("counterBefore"); // how long before the counter's now; -1: none
        const double now = 5'000'123'456.0;
        const quint64 nowMs = 5'000'123;
        QTest::newRow("this millisecond: its start") << nowMs << now << 456.0;
        QTest::newRow("40 ms old: the start of its millisecond") << nowMs - 40 << now << 40'456.0;
        // The limit applies to whole milliseconds: a difference of 2000 passes although the age in
        // microseconds, 2,000,456, is past two seconds.
        QTest::newRow("2 s old: taken") << nowMs - 2000 << now << 2'000'456.0;
        QTest::newRow("2.001 s old: not taken") << nowMs - 2001 << now << -1.0;
        QTest::newRow("1 ms in the future: not taken") << nowMs + 1 << now << -1.0;
        QTest::newRow("far from the event clock") << quint64(1234) << now << -1.0;
        // 32-bit timestamps wrap after 49 days; so does the age.
        const double wrapped = (4'294'967'296.0 + 15.0) * 1000.0 + 500.0; // 15.5 ms past it
        // The timestamp is 5 ms before 2^32 and the clock 15.5 ms after it, which makes 20.5 ms.
        // In 32 bits the clock's milliseconds are 15, and 15 - 4,294,967,291 wraps round to 20.
        QTest::newRow("32 bits, 20 ms before the wrap")
            << quint64(4'294'967'291) << wrapped << 20'500.0;
        // Taken in full, this timestamp lies some 49 days ahead of the clock; its low 32 bits are
        // those of the row above, so the age must come out the same.
        QTest::newRow("64 bits, 20 ms before the wrap")
            << quint64(4'294'967'291) + (1ull << 32) << wrapped << 20'500.0;
    }
    void pressTimeFromAnEventTimestamp() {
        QFETCH(quint64, timestamp);
        QFETCH(double, eventClockNow);
        QFETCH(double, counterBefore);
        const double counterNow = 7.5e11; // another origin than the event clock's
        const std::optional<double> reading =
            PressTime::counterReadingOf(timestamp, eventClockNow, counterNow);
        QCOMPARE(reading.has_value(), counterBefore >= 0);
        // QCOMPARE lets doubles differ by about one part in 10^12, here less than a microsecond.
        if (reading)
            QCOMPARE(*reading, counterNow - counterBefore);
    }

    // The two times share hour and minute, 09:26:53 and 09:26:54, so a text without seconds would
    // be the same for both.
    void longTimeTextShowsTheSeconds() {
        const QDateTime a(QDate(2026, 3, 14), QTime(9, 26, 53));
        const QDateTime b = a.addSecs(1);
        QVERIFY(!WallClock::longTimeText(a).isEmpty());
        QVERIFY(WallClock::longTimeText(a) != WallClock::longTimeText(b));
        QVERIFY(WallClock::longDateText(a) != WallClock::longDateText(a.addDays(1)));
        QVERIFY(WallClock::longDateText(a).contains(QStringLiteral("2026")));
    }

    void longTimeLeavesOutTheZone_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("withoutZone");
        QTest::newRow("C") << "HH:mm:ss t"
                           << "HH:mm:ss";
        QTest::newRow("French") << "HH:mm:ss t"
                                << "HH:mm:ss";
        QTest::newRow("English") << "h:mm:ss AP t"
                                 << "h:mm:ss AP";
        QTest::newRow("zone first") << "t HH:mm:ss"
                                    << "HH:mm:ss";
        // Letters between apostrophes are literal text in a Qt format, so the t of 'et' is no
        // zone.
        QTest::newRow("quoted t kept") << "HH 'h' mm 'et' ss t"
                                       << "HH 'h' mm 'et' ss";
    }
    void longTimeLeavesOutTheZone() {
        QFETCH(QString, format);
        QFETCH(QString, withoutZone);
        QCOMPARE(WallClock::timeFormatWithoutZone(format), withoutZone);
        const QDateTime a(QDate(2026, 3, 14), QTime(9, 26, 53));
        QVERIFY(WallClock::longTimeText(a).contains(QStringLiteral("26")));
        QVERIFY(WallClock::longTimeText(a).contains(QStringLiteral("53")));
    }

    // A French locale is kept with its own country; English and C give fr_FR.
    void datesAndTimesAreFrench_data() {
        QTest::addColumn<QString>("userLocale");
        QTest::addColumn<QString>("used");
        QTest::newRow("fr_FR") << "fr_FR"
                               << "fr_FR";
        QTest::newRow("fr_CA: the user's own French") << "fr_CA"
                                                      << "fr_CA";
        QTest::newRow("en_US") << "en_US"
                               << "fr_FR";
        QTest::newRow("C") << "C"
                           << "fr_FR";
    }
    void datesAndTimesAreFrench() {
        QFETCH(QString, userLocale);
        const QLocale used = WallClock::frenchLocaleFor(QLocale(userLocale));
        QTEST(used.name(), "used");
        const QDateTime moment(QDate(2026, 12, 13), QTime(11, 50, 20));
        qInfo("%s: %s, %s; short %s %s", qPrintable(userLocale),
              qPrintable(used.toString(moment.date(), QLocale::LongFormat)),
              qPrintable(used.toString(moment.time(), WallClock::timeFormatWithoutZone(
                                                          used.timeFormat(QLocale::LongFormat)))),
              qPrintable(used.toString(moment.date(), QLocale::ShortFormat)),
              qPrintable(used.toString(moment.time(), QLocale::ShortFormat)));
        // The tests run under the C locale: the program's own texts are those of fr_FR.
        QCOMPARE(WallClock::longDateText(moment), QStringLiteral("dimanche 13 décembre 2026"));
        QCOMPARE(WallClock::longTimeText(moment), QStringLiteral("11:50:20"));
        QCOMPARE(WallClock::shortDateText(moment), QStringLiteral("13/12/2026"));
    }

    void aNewRunStartsAtZero() {
        // The run numbers are 0 until a start-up numbers the first run.
        const RunState run;
        QCOMPARE(run.depart_micro, 0.0);
        QCOMPARE(run.no_de_chrono, 0);
        QCOMPARE(run.no_de_intermediaire, 0);
        QCOMPARE(run.mode, RunMode::Chronometre);
        QCOMPARE(run.phase, RunPhase::Ready);
        QCOMPARE(run.setting.StaticText1, QStringLiteral("0"));
        QCOMPARE(run.setting.Preference_vek_Timer, QStringLiteral("préftemps"));
        QCOMPARE(run.preftexteligne, QStringLiteral("Temps intermédiaire "));
        static_assert(std::is_same_v<decltype(run.no_de_chrono), qint32>);
        static_assert(std::is_same_v<decltype(run.temps_timer), double>);
    }

    void everyVariableStartsAtZeroFalseOrEmpty() {
        namespace V = Variables_globales;
        // Set to something else first, so that the test cannot pass on variables that were empty
        // anyway and clearAll() has work to do.
        V::Commentaire_encours = QStringLiteral("y");
        V::currentDocumentPath = QStringLiteral("/tmp/liste");
        V::no_sauvetage = 4;
        V::clearAll();
        QVERIFY(V::Commentaire_encours.isEmpty());
        QVERIFY(V::currentDocumentPath.isEmpty());
        QCOMPARE(V::no_sauvetage, 0);
        static_assert(std::is_same_v<decltype(V::Commentaire_encours), QString>);
    }
};

QTEST_GUILESS_MAIN(CoreSources)
#include "tst_core_sources.moc"
