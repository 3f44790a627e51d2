#include "documents/recovery_journal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class RecoveryJournalTest : public QObject {
    Q_OBJECT
private slots:
    void followsEveryChangeOfTheList() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state/vek-rovuzu/liste-en-cours"));
        RowListModel rows;
        rows.addRow(QStringLiteral("avant le journal"));
        RecoveryJournal journal(&rows, path);
        QVERIFY(journal.start());
        const int start = rows.addRow(QStringLiteral("Chronomètre 1, départ à: 09:26:53"));
        rows.setCell(start, 1, QStringLiteral("0:00:00:00"));
        const int comment = rows.addRow(QStringLiteral("2: tab\there, line\nbreak, back\\slash"));
        rows.setCell(comment, 2, QStringLiteral("+  0:00:12:50"));
        rows.addRow(QStringLiteral("retirée"));
        rows.removeRowAt(3);
        rows.setColumnAlignment(1, Qt::AlignRight); // not content: not journalled
        auto back = RecoveryJournal::read(path);
        QVERIFY(back);
        QCOMPARE(back->size(), size_t(rows.count()));
        for (int i = 0; i < rows.count(); ++i)
            QCOMPARE((*back)[size_t(i)], rows.rowAt(i));

        // Clearing, then a whole list at once (an opened document).
        rows.removeAllRows();
        rows.replaceAllRows({{"a", "1", ""}, {"b", "2", "+  1"}});
        back = RecoveryJournal::read(path);
        QCOMPARE(back->size(), size_t(2));
        QCOMPARE((*back)[1], (RowListModel::Row{"b", "2", "+  1"}));

        journal.discard();
        QVERIFY(!QFile::exists(path));
        QVERIFY(!RecoveryJournal::read(path));
    }

    void aLineCutShortByACrashIsLeftOut() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("A\tun\t0:00:01:00\t\nA\tdeux\t0:00:0");
        file.close();
        const auto rows = RecoveryJournal::read(path);
        QCOMPARE(rows->size(), size_t(1));
        QCOMPARE((*rows)[0][0], QStringLiteral("un"));
    }

    void escapesRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Temps intermédiaire  1:";
        QTest::newRow("controls") << "a\tb\nc\rd\\e";
        QTest::newRow("trailing backslash") << "fin\\";
        QTest::newRow("empty") << "";
    }
    void escapesRoundTrip() {
        QFETCH(QString, text);
        const QByteArray escaped = RecoveryJournal::escape(text);
        QVERIFY(!escaped.contains('\t') && !escaped.contains('\n'));
        QCOMPARE(RecoveryJournal::unescape(escaped), text);
    }
};

QTEST_GUILESS_MAIN(RecoveryJournalTest)
#include "tst_recovery_journal.moc"
