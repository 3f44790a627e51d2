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

QByteArray record(const QByteArray& text) {
    return char(text.size()) + text;
}
} // namespace

class PreferencesFileTest : public QObject {
    Q_OBJECT
private slots:
    void firstRunFileByteForByte() {
        const QByteArray expected = record("20") + record("50") + record("357") + record("520") +
                                    record("0") + record("1") + record("1") +
                                    record("Temps \xc3\xa9\x63oul\xc3\xa9!") + record("300") +
                                    record("1") +
                                    record("Temps interm\xc3\xa9"
                                           "diaire ");
        QCOMPARE(PreferencesFile::write(firstRun()), expected);
        QCOMPARE(expected[0], char(2));
        QCOMPARE(int(record("Temps \xc3\xa9\x63oul\xc3\xa9!")[0]), 15);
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
        QCOMPARE(back.countdownSetting, QStringLiteral("300"));
        QCOMPARE(back.chronometreMode, true);
    }
};

QTEST_GUILESS_MAIN(PreferencesFileTest)
#include "tst_preferences_file.moc"
