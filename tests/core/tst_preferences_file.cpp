/*
 * Checks how the preferences turn into bytes and back, what a damaged file gives, which values are
 * replaced and where the window is put. The file is a row of records in a fixed order and without
 * names, so a record's place alone tells what it is. Reading, replacing and placing are separate
 * steps: read() hands over values that are still out of range, and the caller has to run
 * replaceOutOfRangeValues() on them afterwards.
 */
#include "core/preferences_file.h"

#include <QTest>

using PreferencesFile::Preferences;

namespace {
Preferences firstRun() {
    Preferences p;
    p.left = 20;
    p.top = 50;
    p.height = 357;
    p.width = 520;
    p.askForAlertMessage = false;
    p.showDifferences = true;
    p.showHelpTags = true;
    p.alertMessage = QStringLiteral("Temps écoulé!");
    p.countdownSetting = QStringLiteral("300");
    p.chronometreMode = true;
    p.intermediateLabel = QStringLiteral("Temps intermédiaire ");
    return p;
}

// The length is a single byte, so the text may have at most 255 bytes; a longer one would lose the
// upper bits of its size. An empty text gives one zero byte.
QByteArray record(const QByteArray& text) {
    return char(text.size()) + text;
}
} // namespace

class PreferencesFileTest : public QObject {
    Q_OBJECT
private slots:
    void firstRunFileByteForByte() {
        // Height comes before width, and flags are written as 0 or 1. Lengths count UTF-8 bytes,
        // not characters: the alert message has 13 characters but 15 bytes. The c after the first
        // é is written \x63, and the label is split after \xa9, because a hex escape would
        // otherwise swallow the c or d that follows.
        const QByteArray expected = record("20") + record("50") + record("357") + record("520") +
                                    record("0") + record("1") + record("1") +
                                    record("Temps \xc3\xa9\x63oul\xc3\xa9!") + record("300") +
                                    record("1") +
                                    record("Temps interm\xc3\xa9"
                                           "diaire ");
        QCOMPARE(PreferencesFile::write(firstRun()), expected);
        // Each record is one length byte, then that many bytes: "20", "50", "357", ...
        QVERIFY(PreferencesFile::write(firstRun()).startsWith("\x02" "20" "\x02" "50" "\x03" "357"));
    }

    void roundTrip() {
        Preferences p = firstRun();
        p.left = -40;
        p.top = 1200;
        p.chronometreMode = false;
        p.askForAlertMessage = true;
        p.alertMessage = QStringLiteral("Sortir le gâteau ✓");
        const Preferences back = PreferencesFile::read(PreferencesFile::write(p));
        QCOMPARE(back.left, -40);
        QCOMPARE(back.top, 1200);
        QCOMPARE(back.height, 357);
        QCOMPARE(back.width, 520);
        QCOMPARE(back.askForAlertMessage, true);
        QCOMPARE(back.showDifferences, true);
        QCOMPARE(back.showHelpTags, true);
        QCOMPARE(back.alertMessage, p.alertMessage);
        QCOMPARE(back.countdownSetting, QStringLiteral("300"));
        QCOMPARE(back.chronometreMode, false);
        QCOMPARE(back.intermediateLabel, QStringLiteral("Temps intermédiaire "));
    }

    void readingRules() {
        // A number is read as far as its digits go: "12.9x" gives 12, while "abc" and an empty
        // record give 0. Among the flags, "1" sets one; "oui", "0" and "2" do not. An empty label
        // gets the default one, but an empty countdown setting stays empty.
        const QByteArray bytes = record("abc") + record("12.9x") + record("") + record("-7") +
                                 record("oui") + record("1") + record("0") + record("m") +
                                 record("") + record("2") + record("");
        const Preferences p = PreferencesFile::read(bytes);
        QCOMPARE(p.left, 0);
        QCOMPARE(p.top, 12);
        QCOMPARE(p.height, 0);
        QCOMPARE(p.width, -7);
        QCOMPARE(p.askForAlertMessage, false);
        QCOMPARE(p.showDifferences, true);
        QCOMPARE(p.showHelpTags, false);
        QCOMPARE(p.countdownSetting, QString());
        QCOMPARE(p.chronometreMode, false);
        QCOMPARE(p.intermediateLabel, QStringLiteral("Intermédiaire"));
    }

    void shortOrBrokenFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("four records") << record("1") + record("2") + record("3") + record("4");
        // The length byte announces 255 bytes and three follow. The literal is split after \xff so
        // that abc is not read as more hex digits.
        QTest::newRow("length past the end") << QByteArray("\xff"
                                                           "abc",
                                                           4);
        QTest::newRow("invalid UTF-8") << record("\xff\xfe") + record("\xc3");
    }

    void shortOrBrokenFiles() {
        QFETCH(QByteArray, bytes);
        const Preferences p = PreferencesFile::read(bytes);
        // Records past the end read as empty: Timer mode, flags off, the default label.
        QCOMPARE(p.chronometreMode, false);
        QCOMPARE(p.showHelpTags, false);
        QCOMPARE(p.intermediateLabel, QStringLiteral("Intermédiaire"));
        QCOMPARE(p.countdownSetting, QString());
    }

    void longTextsAreCutAtACharacterBoundary() {
        Preferences p = firstRun();
        p.alertMessage = QString(200, u'a') + QString(100, u'é'); // 400 bytes
        p.intermediateLabel = QString(300, u'x');
        const QByteArray bytes = PreferencesFile::write(p);
        const Preferences back = PreferencesFile::read(bytes);
        // 200 one-byte letters, then 27 two-byte ones (254 bytes): the 28th does not fit.
        QCOMPARE(back.alertMessage, QString(200, u'a') + QString(27, u'é'));
        QCOMPARE(back.intermediateLabel, QString(255, u'x'));
        // The records after the cut texts still come out right, which needs each length byte to
        // state the size after the cut, not before.
        QCOMPARE(back.countdownSetting, QStringLiteral("300"));
        QCOMPARE(back.chronometreMode, true);
    }

    // The rows give the limits, both ends included: countdown setting 5 to 3596400, height 357 to
    // 800, width 420 to 600. A value outside is not moved to the nearest limit but replaced by
    // that of the first run: width 601 gives 520, not 600.
    void outOfRangeValuesFallBackToTheFirstRun_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expectedSetting");
        QTest::addColumn<int>("expectedHeight");
        QTest::addColumn<int>("expectedWidth");
        QTest::newRow("limits kept") << "5" << 357 << 420 << "5" << 357 << 420;
        QTest::newRow("upper limits kept") << "3596400" << 800 << 600 << "3596400" << 800 << 600;
        QTest::newRow("just outside") << "4" << 356 << 419 << "300" << 357 << 520;
        QTest::newRow("just above") << "3596401" << 801 << 601 << "300" << 357 << 520;
        QTest::newRow("zero") << "0" << 0 << 0 << "300" << 357 << 520;
        QTest::newRow("negative") << "-60" << -400 << -1 << "300" << 357 << 520;
        // Each value is judged by itself: the setting is replaced and the size of 500 by 500
        // stays.
        QTest::newRow("not a number") << "nan" << 500 << 500 << "300" << 500 << 500;
        QTest::newRow("largest integers")
            << "2147483647" << 2147483647 << 2147483647 << "300" << 357 << 520;
    }

    void outOfRangeValuesFallBackToTheFirstRun() {
        QFETCH(QString, setting);
        QFETCH(int, height);
        QFETCH(int, width);
        Preferences p = firstRun();
        p.countdownSetting = setting;
        p.height = height;
        p.width = width;
        // Through the file, as the start-up reads it.
        Preferences back = PreferencesFile::read(PreferencesFile::write(p));
        PreferencesFile::replaceOutOfRangeValues(back);
        QTEST(back.countdownSetting, "expectedSetting");
        QTEST(back.height, "expectedHeight");
        QTEST(back.width, "expectedWidth");
    }

    void placeInsideTheAvailableArea_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("storedPlace");
        QTest::addColumn<QSize>("storedSize");
        QTest::addColumn<QRect>("placed");
        // With a 25-pixel bar on top, the last place that fits is left 1024 - 520 = 504 and top
        // 768 - 25 - 357 = 386. A window too tall for its area is shortened: 736 - 25 = 711 in the
        // row with the 32-pixel panel.
        const QRect screen(0, 0, 1024, 768);
        const QSize design(520, 357);
        constexpr int most = 2147483647;
        QTest::newRow("inside as stored")
            << screen << QPoint(20, 50) << design << QRect(20, 50, 520, 357);
        QTest::newRow("last place inside")
            << screen << QPoint(504, 386) << design << QRect(504, 386, 520, 357);
        QTest::newRow("one past the right edge")
            << screen << QPoint(505, 30) << design << QRect(504, 30, 520, 357);
        QTest::newRow("one past the bottom edge")
            << screen << QPoint(30, 387) << design << QRect(30, 386, 520, 357);
        QTest::newRow("top at the screen's height")
            << screen << QPoint(10, 768) << design << QRect(10, 386, 520, 357);
        QTest::newRow("left beyond the width")
            << screen << QPoint(1025, 30) << design << QRect(504, 30, 520, 357);
        QTest::newRow("negative") << screen << QPoint(-50, -20) << design << QRect(0, 0, 520, 357);
        // Place plus size would overflow an int here, so the place has to be limited without
        // relying on that sum in 32 bits.
        QTest::newRow("largest integers")
            << screen << QPoint(most, most) << design << QRect(504, 386, 520, 357);
        QTest::newRow("smallest integers")
            << screen << QPoint(-most - 1, -most - 1) << design << QRect(0, 0, 520, 357);
        // Saved at its largest on a tall screen, started on a laptop's with a top panel.
        QTest::newRow("600x800 on 1366x768 under a 32-pixel panel")
            << QRect(0, 32, 1366, 736) << QPoint(100, 100) << QSize(600, 800)
            << QRect(100, 32, 600, 711);
        QTest::newRow("above a bottom panel") << QRect(0, 0, 1366, 728) << QPoint(700, 500)
                                              << QSize(600, 400) << QRect(700, 303, 600, 400);
        QTest::newRow("second screen, right of the first")
            << QRect(1024, 0, 1280, 1024) << QPoint(0, 0) << design << QRect(1024, 0, 520, 357);
        // The size does not go below 420 by 357 even here, so the window sticks out to the right
        // and below while its top left corner stays in the area.
        QTest::newRow("area smaller than the smallest window")
            << QRect(0, 0, 400, 300) << QPoint(50, 50) << QSize(600, 800) << QRect(0, 0, 420, 357);
    }

    void placeInsideTheAvailableArea() {
        QFETCH(QRect, available);
        QFETCH(QPoint, storedPlace);
        QFETCH(QSize, storedSize);
        // A 25-pixel menu bar above the content area.
        const QRect placed =
            PreferencesFile::placeInside(storedPlace, storedSize, available, QMargins(0, 25, 0, 0));
        QTEST(placed, "placed");
        // The placed height leaves out the menu bar, so 25 is added at the bottom to get the whole
        // window. An area under 420 by 382 is skipped, since the smallest window cannot fit in it.
        if (available.width() >= 420 && available.height() >= 357 + 25)
            QVERIFY(available.contains(placed.adjusted(0, 0, 0, 25)));
    }
};

QTEST_GUILESS_MAIN(PreferencesFileTest)
#include "tst_preferences_file.moc"
