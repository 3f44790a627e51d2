#include <QTest>

class Test : public QObject {
    Q_OBJECT
private slots:
    void notWrittenYet() { QSKIP("being written"); }
};

QTEST_GUILESS_MAIN(Test)
#include "tst_launcher_entry.moc"
