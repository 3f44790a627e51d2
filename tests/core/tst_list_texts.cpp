#include "core/list_texts.h"

#include <QTest>

class ListTextsTest : public QObject {
    Q_OBJECT
private slots:
    void timesInSeconds_data();
    void timesInSeconds();
};

void ListTextsTest::timesInSeconds_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("seconds");
    QTest::newRow("hundredths") << "0:00:05:67" << "5,67";
    QTest::newRow("every field") << "2:03:04:05" << "7384,05";
    QTest::newRow("hours past 999") << "1000:00:00:01" << "3600000,01";
    QTest::newRow("late countdown") << "-0:00:00:30" << "-0,30";
    QTest::newRow("zero") << "0:00:00:00" << "0,00";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no hours") << ":00:05:67" << "";
    QTest::newRow("one-digit minutes") << "0:0:05:67" << "";
    QTest::newRow("minutes past 59") << "0:60:00:00" << "";
    QTest::newRow("seconds past 59") << "0:00:60:00" << "";
    QTest::newRow("three-digit hundredths") << "0:00:05:670" << "";
    QTest::newRow("no hundredths") << "0:00:05" << "";
    QTest::newRow("blank before") << " 0:00:05:67" << "";
    QTest::newRow("blank after") << "0:00:05:67 " << "";
    QTest::newRow("dot instead of colon") << "0:00:05.67" << "";
    QTest::newRow("plus sign") << "+0:00:05:67" << "";
    QTest::newRow("double minus") << "--0:00:05:67" << "";
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("٠:٠٠:٠٥:٦٧") << "";
    QTest::newRow("label") << "Tour 1" << "";
    QTest::newRow("separator") << QString(38, u'-') << "";
    QTest::newRow("too many hour digits") << "1234567890123:00:00:00" << "";
}

void ListTextsTest::timesInSeconds() {
    QFETCH(QString, cell);
    QFETCH(QString, seconds);
    QCOMPARE(ListTexts::secondsOfTimeCell(cell), seconds);
    // A difference is "+" and two blanks before the same time; nothing else counts as one.
    QCOMPARE(ListTexts::secondsOfDifferenceCell(QStringLiteral("+  ") + cell), seconds);
    QCOMPARE(ListTexts::secondsOfDifferenceCell(cell), QString());
    QCOMPARE(ListTexts::secondsOfDifferenceCell(QStringLiteral("+") + cell), QString());
    QCOMPARE(ListTexts::secondsOfDifferenceCell(QStringLiteral("+   ") + cell), QString());
    QCOMPARE(ListTexts::secondsOfDifferenceCell(QStringLiteral("-  ") + cell), QString());
}

QTEST_GUILESS_MAIN(ListTextsTest)
#include "tst_list_texts.moc"
