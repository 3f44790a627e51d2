#include "documents/recovery_journal.h"
#include "journal_rows.h"
#include "run_fixture.h"

#include <QTemporaryDir>
#include <functional>

using JournalRows::asRows;
using JournalRows::contentsOf;
using JournalRows::Rows;

// The journal of a real session, cut at every byte offset of its last changes the way a crash
// or a power cut may leave it: each cut gives the list as it was before the change that was
// being written, or after it, never a lap without its time.
class JournalCutsTest : public QObject {
    Q_OBJECT
private slots:
    void everyCutGivesTheListBeforeOrAfterAChange() {
        RunFixture f;
        Window1* w = f.w;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste-en-cours"));
        RowListModel* model = w->ListBox1()->rows();
        RecoveryJournal journal(model, path);
        QVERIFY(journal.start());

        std::vector<Rows> states{asRows(model->rows())};
        std::vector<qint64> ends{contentsOf(path).size()};
        const auto step = [&](const std::function<void()>& action) {
            action();
            states.push_back(asRows(model->rows()));
            ends.push_back(contentsOf(path).size());
        };
        step([&] { f.press(w->bt_depart()); });
        step([&] {
            f.after(1.25);
            f.press(w->intermediaire());
        });
        step([&] {
            f.typeComment(QStringLiteral("Tour rapide, tab\there"));
            f.after(2.5);
            f.press(w->intermediaire());
        });
        step([&] {
            f.after(0.5);
            f.press(w->bt_pause());
        });
        step([&] {
            f.after(3);
            f.press(w->bt_pause());
        });
        step([&] {
            f.after(1.75);
            f.press(w->intermediaire());
        });
        step([&] {
            f.after(0.5);
            f.press(w->bt_depart());
        }); // Stop: its row and the end rows
        for (size_t i = 1; i < ends.size(); ++i)
            QVERIFY2(ends[i] > ends[i - 1], "every step changed the list");

        const QByteArray whole = contentsOf(path);
        QCOMPARE(whole.size(), ends.back());
        QVERIFY(whole.contains("G\t")); // laps of several lines are there to be cut
        const qint64 from = ends[ends.size() - 5];
        for (qint64 cut = from; cut <= whole.size(); ++cut) {
            size_t changes = 0;
            while (changes + 1 < ends.size() && ends[changes + 1] <= cut)
                ++changes;
            const Rows back = asRows(RecoveryJournal::parse(whole.left(cut)));
            if (back != states[changes])
                QFAIL(qPrintable(QStringLiteral("cut at byte %1 of %2: not the list after %3 "
                                                "changes")
                                     .arg(cut)
                                     .arg(whole.size())
                                     .arg(changes)));
        }
    }
};

QTEST_MAIN(JournalCutsTest)
#include "tst_journal_cuts.moc"
