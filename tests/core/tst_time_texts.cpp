/*
 * Checks how microsecond counts and seconds become "h:mm:ss:hh" text, and how typed text becomes a
 * number. The formatting functions are called directly and, for running times and differences,
 * also through a TimingRun built on a prepared RunState, with clock readings from FakeSources or
 * written straight into the state. Two roundings are kept apart: a running time is cut to the
 * hundredth, while a difference is rounded to the nearest one. Within a run the order of calls
 * matters, because Nouv_calcul_temps stores the reading that Calcule_difference then measures up
 * to.
 */
#include "core/Methodes.h"
#include "core/timing_run.h"
#include "core/Variables_globales.h"
#include "core/numbers.h"
#include "fake_sources.h"

#include <QTest>

using namespace Methodes;
namespace V = Variables_globales;

class TimeTexts : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before every test function and again before each data row, so no row sees
    // globals changed by the one before.
    void init() { V::clearAll(); }

    // QTest pairs a slot with its "_data" slot by name alone and runs it once per row, so the two
    // must be renamed together.
    void runningTime_data();
    void runningTime();
    void everyHundredthSurvivesTheCut();
    void difference_data();
    void difference();
    void countdownSetting_data();
    void countdownSetting();

    void nouvCalculTemps_data();
    void nouvCalculTemps();
    void differencesChainFromReadingToReading();

    void leadingNumber_data();
    void leadingNumber();
    void truncateToInt32();
};

// Digits past the hundredth are dropped, never rounded, and the sign depends on what remains:
// -300,000 µs leaves 30 hundredths and shows "-", while -3,000 µs leaves none and shows plain
// zero. Hours are neither padded nor capped.
void TimeTexts::runningTime_data() {
    QTest::addColumn<qint64>("micros");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0:00:00:00";
    QTest::newRow("59.999 s") << qint64(59'999'000) << "0:00:59:99";
    QTest::newRow("3599.5 s") << qint64(3'599'500'000) << "0:59:59:50";
    QTest::newRow("one hour") << qint64(3'600'000'000) << "1:00:00:00";
    QTest::newRow("1:02:03.45") << qint64(3'723'450'000) << "1:02:03:45";
    QTest::newRow("10 h") << qint64(36'000'000'000) << "10:00:00:00";
    QTest::newRow("100 h") << qint64(360'000'000'000) << "100:00:00:00";
    QTest::newRow("999 h") << qint64(3'596'400'000'000) << "999:00:00:00";
    QTest::newRow("1000 h 59 min 59.99 s") << qint64(3'603'599'990'000) << "1000:59:59:99";
    // This is 3,000,000,000 s, above the signed 32-bit limit of 2,147,483,647. It makes 833,333
    // whole hours with 1,200 s over, hence 20 minutes.
    QTest::newRow("past 32-bit seconds") << qint64(3'000'000'000'000'000) << "833333:20:00:00";
    QTest::newRow("5.678 s cut") << qint64(5'678'000) << "0:00:05:67";
    QTest::newRow("5.997 s cut") << qint64(5'997'000) << "0:00:05:99";
    QTest::newRow("5.29 s") << qint64(5'290'000) << "0:00:05:29";
    QTest::newRow("late by 0.3 s") << qint64(-300'000) << "-0:00:00:30";
    QTest::newRow("late by 3 ms") << qint64(-3'000) << "0:00:00:00";
    // The sign stands once before the whole text; the fields themselves stay positive.
    QTest::newRow("late by 1:01:01.5") << qint64(-3'661'500'000) << "-1:01:01:50";
}

void TimeTexts::runningTime() {
    QFETCH(qint64, micros);
    QFETCH(QString, text);
    QCOMPARE(runningTimeText(micros), text);
}

void TimeTexts::everyHundredthSurvivesTheCut() {
    // Through doubles, 4.35 - 4 is 0.3499999…, and a cut of its decimal digits would give
    // "34". The whole counter path must keep every hundredth, with readings far from zero.
    const double base = 9.87654321e11;
    // The base and every step are whole microseconds far below 2^53, so the doubles hold each
    // reading exactly and a wrong digit can only come from the conversion to text.
    FakeSources sources;
    RunState state;
    state.depart_micro = base;
    TimingRun run(state);
    for (qint64 k = 0; k < 200 * 100; ++k) {
        sources.setCounter(base + double(k) * 10000.0);
        const QString text = run.Nouv_calcul_temps(sources.counter());
        // The hundredths field alone is compared, padded to two digits: k = 1407 is 14.07 s and
        // must end in "07".
        const QString expected = QString::number(k % 100).rightJustified(2, u'0');
        if (!text.endsWith(expected))
            QFAIL(qPrintable(QStringLiteral("%1 hundredths gave %2").arg(k).arg(text)));
    }
}

// Rounding has to happen on the whole time before it is split into fields, or the carry is lost:
// 59,996,000 µs becomes 6,000 hundredths, which is one minute and not "0:00:59:100". An exact half
// goes up, so 5,005,000 µs gives 501 hundredths and 5,004,999 µs gives 500.
void TimeTexts::difference_data() {
    QTest::addColumn<qint64>("micros");
    QTest::addColumn<QString>("text");
    QTest::newRow("5.678 s rounds up") << qint64(5'678'000) << "0:00:05:68";
    QTest::newRow("67.3 s") << qint64(67'300'000) << "0:01:07:30";
    QTest::newRow("12.5 s") << qint64(12'500'000) << "0:00:12:50";
    QTest::newRow("half a hundredth goes up") << qint64(5'005'000) << "0:00:05:01";
    QTest::newRow("just under half stays") << qint64(5'004'999) << "0:00:05:00";
    QTest::newRow(".995 carries into seconds") << qint64(5'995'000) << "0:00:06:00";
    QTest::newRow("5.997 s carries") << qint64(5'997'000) << "0:00:06:00";
    QTest::newRow("5.994999 s stays") << qint64(5'994'999) << "0:00:05:99";
    QTest::newRow("carry into minutes") << qint64(59'996'000) << "0:01:00:00";
    QTest::newRow("carry into hours") << qint64(3'599'999'000) << "1:00:00:00";
    QTest::newRow("1000 h") << qint64(3'600'000'000'000) << "1000:00:00:00";
    QTest::newRow("zero") << qint64(0) << "0:00:00:00";
}

void TimeTexts::difference() {
    QFETCH(qint64, micros);
    QFETCH(QString, text);
    QCOMPARE(roundedTimeText(micros), text);
    // Through the counter readings as well, from a reading far from zero.
    RunState state;
    // Both readings are whole microseconds that a double holds exactly, so the rows one
    // microsecond below a half still fall on the right side after the subtraction.
    state.temps_precedent = 5.5e11;
    state.Temps_nouveau = 5.5e11 + double(micros);
    TimingRun run(state);
    QCOMPARE(run.Calcule_difference(), QStringLiteral("+  ") + text);
    // Taking a difference moves the earlier reading up to the latest one, which makes the next
    // difference start there.
    QCOMPARE(run.state().temps_precedent, run.state().Temps_nouveau);
}

// The setting is in seconds and its fraction is dropped toward zero, so -0.4 becomes 0 and loses
// its sign, while -5 keeps it.
void TimeTexts::countdownSetting_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << "0:00:00:00";
    QTest::newRow("5") << 5.0 << "0:00:05:00";
    QTest::newRow("300") << 300.0 << "0:05:00:00";
    QTest::newRow("90") << 90.0 << "0:01:30:00";
    QTest::newRow("999 h") << 3596400.0 << "999:00:00:00";
    QTest::newRow("1000 h") << 3600000.0 << "1000:00:00:00";
    QTest::newRow("fraction not shown") << 5.99 << "0:00:05:00";
    QTest::newRow("negative") << -5.0 << "-0:00:05:00";
    QTest::newRow("small negative shows no sign") << -0.4 << "0:00:00:00";
}

void TimeTexts::countdownSetting() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(regle_timer(seconds), text);
}

// A chronometer shows the time elapsed; a timer shows the countdown minus that time. With 300 s
// set and 10.25 s gone, 289.75 s remain, shown as "0:04:49:75". Past zero the text turns negative:
// 5 - 5.3 gives "-0:00:00:30".
void TimeTexts::nouvCalculTemps_data() {
    QTest::addColumn<bool>("timerMode");
    QTest::addColumn<double>("countdown");
    QTest::addColumn<qint64>("elapsedMicros");
    QTest::addColumn<QString>("text");
    QTest::newRow("chrono 5.678 s") << false << 0.0 << qint64(5'678'000) << "0:00:05:67";
    QTest::newRow("chrono ignores countdown")
        << false << 300.0 << qint64(1'000'000) << "0:00:01:00";
    QTest::newRow("timer 300 s, 10.25 s gone")
        << true << 300.0 << qint64(10'250'000) << "0:04:49:75";
    QTest::newRow("timer 999 h just started")
        << true << 3596400.0 << qint64(10'000) << "998:59:59:99";
    QTest::newRow("timer late by 0.3 s") << true << 5.0 << qint64(5'300'000) << "-0:00:00:30";
    QTest::newRow("timer at zero") << true << 5.0 << qint64(5'000'000) << "0:00:00:00";
}

void TimeTexts::nouvCalculTemps() {
    QFETCH(bool, timerMode);
    QFETCH(double, countdown);
    QFETCH(qint64, elapsedMicros);
    QFETCH(QString, text);
    FakeSources sources;
    RunState state;
    state.mode = timerMode ? RunMode::Timer : RunMode::Chronometre;
    state.depart_timer = countdown;
    // The start is read before the clock is advanced, so the elapsed time is exactly the row's
    // value.
    state.depart_micro = sources.counter();
    TimingRun run(state);
    sources.advanceMicros(elapsedMicros);
    QCOMPARE(run.Nouv_calcul_temps(sources.counter()), text);
    QCOMPARE(run.state().Temps_nouveau, sources.counter());
}

void TimeTexts::differencesChainFromReadingToReading() {
    FakeSources sources;
    RunState s;
    // All three readings start equal; otherwise the first difference would not measure from the
    // start of the run.
    s.depart_micro = s.temps_precedent = s.Temps_nouveau = sources.counter();
    TimingRun run(s);
    sources.advanceSeconds(3.2);
    QCOMPARE(run.Nouv_calcul_temps(sources.counter()), QStringLiteral("0:00:03:20"));
    QCOMPARE(run.Calcule_difference(), QStringLiteral("+  0:00:03:20"));
    sources.advanceSeconds(12.5);
    QCOMPARE(run.Nouv_calcul_temps(sources.counter()), QStringLiteral("0:00:15:70"));
    QCOMPARE(run.Calcule_difference(), QStringLiteral("+  0:00:12:50"));
    // A second difference with no new reading measures nothing.
    QCOMPARE(run.Calcule_difference(), QStringLiteral("+  0:00:00:00"));
}

// Leading blanks are skipped, an optional sign is accepted and reading stops at the first
// character that cannot continue the number. Text with no digits to read gives 0 rather than an
// error.
void TimeTexts::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "300" << 300.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "préftemps" << 0.0;
    QTest::newRow("trailing text") << "90 s" << 90.0;
    QTest::newRow("leading blanks") << "  42" << 42.0;
    QTest::newRow("fraction") << "12.75abc" << 12.75;
    QTest::newRow("point without digits") << "7." << 7.0;
    QTest::newRow("only a point") << "." << 0.0;
    QTest::newRow("negative") << "-4" << -4.0;
    QTest::newRow("plus sign") << "+8" << 8.0;
    QTest::newRow("sign alone") << "-x" << 0.0;
    QTest::newRow("huge") << "99999999999" << 99999999999.0;
}

void TimeTexts::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Numbers::leadingNumber(text), value);
}

// Converting an out-of-range double or a NaN to an integer is undefined in C++, so these values
// need a defined result: the nearest 32-bit limit, or 0 for NaN. Values in range are cut toward
// zero.
void TimeTexts::truncateToInt32() {
    QCOMPARE(Numbers::truncateToInt32(12.9), 12);
    QCOMPARE(Numbers::truncateToInt32(-12.9), -12);
    QCOMPARE(Numbers::truncateToInt32(1e12), std::numeric_limits<qint32>::max());
    QCOMPARE(Numbers::truncateToInt32(-1e12), std::numeric_limits<qint32>::min());
    QCOMPARE(Numbers::truncateToInt32(std::nan("")), 0);
}

QTEST_GUILESS_MAIN(TimeTexts)
#include "tst_time_texts.moc"
