/*
 * Drives a recovery journal against real files in temporary folders and checks, byte by byte or
 * row by row, what a later reader gets back. A row list is changed, the journal started on it
 * appends tab-separated lines to its file, and the file is read and replayed into rows that must
 * equal the list. Another group of tests gives handmade bytes straight to the parser: cut,
 * malformed, very long or random ones. The rest put obstacles, links, other holders, removed
 * folders or a size limit in the way of the journal and its lock file. Where a lock is used it is
 * taken before the journal starts, since the journal is given a pointer to it.
 */
#include "documents/journal_lock.h"
#include "documents/recovery_journal.h"
#include "journal_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <random>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using JournalRows::asRows;
using JournalRows::contentsOf;
using JournalRows::Rows;

// Keeps "no journal" (nothing) apart from "a journal that gives these rows", and turns the store
// that read() returns into plain rows that can be compared with QCOMPARE. Callers that dereference
// the result expect a journal to be there; those that poll use value_or to get past a moment when
// it is missing.
std::optional<Rows> readRows(const QString& path) {
    const std::optional<RowStore> store = RecoveryJournal::read(path);
    return store ? std::optional<Rows>(asRows(*store)) : std::nullopt;
}

// Describes the entry itself, not what a link points to, so a link left in place shows up as a
// link. When nothing is there the mode is 0, which fails both S_ISREG and the comparisons with a
// permission mode.
struct stat entryOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

// Replaces what the file held. The bytes reach the file when it is closed on return, so the caller
// can read it straight after. A failed check here marks the test as failed but returns from this
// helper only; the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs work on a thread of its own and gives its result, or nothing when it has not finished
// within a few seconds: a read or an open that blocks fails the test instead of hanging it.
template <typename Work> auto withoutBlocking(Work work) -> std::optional<decltype(work())> {
    // Shared with the thread, because after a timeout the detached thread goes on using the task
    // when this call has already returned. The future of a packaged_task does not wait in its
    // destructor, as the one from std::async would, so giving up really gives up.
    auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
    auto result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

// Lines the journal never writes: each must leave the list as it was.
const char* const malformedLines[] = {
    "R\tx",
    "R\t-1",
    "R\t+0",
    "R\t99999999999999999999999",
    "R\t",
    "R",
    "R\t0\t0",
    "R\t0\r",
    "S\t0\t3\tz",
    "S\t0\t-1\tz",
    "S\t0\tx\tz",
    "S\t-1\t0\tz",
    "S\t0\t1",
    "S\t0\t1\tz\tz",
    "A\tdeux\tcases",
    "A\ta\tb\tc\td",
    "",
    "c",
    "Z\t0",
    "a\tx\ty\tz",
};

// A random text with the characters the journal escapes.
QString randomText(std::mt19937& random) {
    // A real tab and the two characters backslash and "t" are both among the pieces, so that an
    // escape which confuses them is caught. Pieces can also follow each other, for instance a lone
    // backslash and then a tab.
    static const QString pieces[] = {
        QStringLiteral("Tour"), QStringLiteral(" 1:"), QStringLiteral("\t"),
        QStringLiteral("\n"),   QStringLiteral("\r"),  QStringLiteral("\\"),
        QStringLiteral("\\t"),  QStringLiteral("é à"), QStringLiteral("0:00:12:50")};
    QString text;
    // Takes 0 to 3 pieces, so empty cells turn up as well.
    for (int n = int(random() % 4); n > 0; --n)
        text += pieces[random() % std::size(pieces)];
    return text;
}

} // namespace

// Each private slot is a test that Qt Test runs by itself, once for each row of the slot with the
// same name and "_data" when there is one. Tests that touch the disk work in a QTemporaryDir of
// their own, removed when the test returns, so they share no files and can run in any order.
class RecoveryJournalTest : public QObject {
    Q_OBJECT
private slots:
    // Compares the journal with the live list after single changes, after a clear and a
    // replacement of the whole list, and at last checks that discarding leaves no file.
    void followsEveryChangeOfTheList() {
        QTemporaryDir dir;
        // Neither "state" nor the folder in it exists yet: start() has to make both.
        const QString path = dir.filePath(QStringLiteral("state/vek-rovuzu/liste-en-cours"));
        RowListModel rows;
        // Added before the journal exists, so no change signals it afterwards; it can only come
        // from what start() writes of the list as it stands. It is row 0, which makes the next two
        // rows 1 and 2.
        rows.addRow(QStringLiteral("avant le journal"));
        RecoveryJournal journal(&rows, path);
        QVERIFY(journal.start());
        QVERIFY(journal.failureReason().isEmpty());
        const int start = rows.addRow(QStringLiteral("Chronomètre 1, départ à: 09:26:53"));
        rows.setCell(start, 1, QStringLiteral("0:00:00:00"));
        // Holds a tab, a line break and a backslash, the characters that would break the line
        // format if they went in as they are.
        const int comment = rows.addRow(QStringLiteral("2: tab\there, line\nbreak, back\\slash"));
        rows.setCell(comment, 2, QStringLiteral("+  0:00:12:50"));
        rows.addRow(QStringLiteral("retirée"));
        // Row 3 is the one just added, so three rows remain and the journal has to hold an
        // addition and then its removal.
        rows.removeRowAt(3);
        rows.setColumnAlignment(1, Qt::AlignRight); // not content: not journalled
        auto back = readRows(path);
        QVERIFY(back);
        QCOMPARE(back->size(), size_t(rows.count()));
        for (int i = 0; i < rows.count(); ++i)
            QCOMPARE((*back)[size_t(i)], rows.rowAt(i));

        // Clearing, then a whole list at once (an opened document).
        rows.removeAllRows();
        // Follows a clear on purpose: the file checked below shows that neither the older rows nor
        // the clear itself are left in it.
        rows.replaceAllRows({{"a", "1", ""}, {"b", "2", "+  1"}});
        back = readRows(path);
        QCOMPARE(back->size(), size_t(2));
        QCOMPARE((*back)[1], (RowListModel::Row{"b", "2", "+  1"}));
        // A list replaced whole leaves a journal of that list alone, no history, nothing
        // beside it, and still private.
        QCOMPARE(contentsOf(path), QByteArray("A\ta\t1\t\nA\tb\t2\t+  1\n"));
        // Hidden files are listed too, so a temporary file left over from the rewrite would show.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("liste-en-cours")});
        QCOMPARE(entryOf(path).st_mode & 07777, mode_t(0600));
        // The journal must go on appending to the rewritten file: two replaced rows and this one
        // make three.
        rows.addRow(QStringLiteral("après"));
        journal.waitUntilSynced();
        QCOMPARE(readRows(path)->size(), size_t(3));

        journal.discard();
        QVERIFY(!QFile::exists(path));
        QVERIFY(!readRows(path));
    }

    // The second line has no line end. Its first cell is complete, but the row is dropped entirely
    // instead of being given back with the time "0:00:0".
    void aLineCutShortByACrashIsLeftOut() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal"));
        writeFile(path, "A\tun\t0:00:01:00\t\nA\tdeux\t0:00:0");
        const auto rows = readRows(path);
        QCOMPARE(rows->size(), size_t(1));
        QCOMPARE((*rows)[0][0], QStringLiteral("un"));
    }

    // A change of several lines (a lap: its row and its time) is one record, announced with
    // its line count; a change of one line is that line alone.
    void aChangeIsOneRecord() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste-en-cours"));
        RowListModel rows;
        RecoveryJournal journal(&rows, path);
        QVERIFY(journal.start());
        {
            // The group lasts until the end of this block; its destructor is what lets the change
            // reach the file.
            const RowListModel::ChangeGroup lap(&rows);
            const int row = rows.addRow(QStringLiteral("Temps intermédiaire  1:"));
            rows.setCell(row, 1, QStringLiteral("0:00:05:67"));
            QCOMPARE(contentsOf(path), QByteArray()); // nothing before the whole lap
            {
                // A nested group adds its line to the outer one: it gets no count line of its own,
                // and its end writes nothing.
                const RowListModel::ChangeGroup inner(&rows);
                rows.setCell(row, 2, QStringLiteral("+  0:00:05:67"));
            }
            QCOMPARE(contentsOf(path), QByteArray()); // the outermost group ends the change
        }
        // Made outside any group, so it is written at once as a bare line without a count.
        rows.setCell(0, 0, QStringLiteral("corrigé"));
        // The count covers the lines after it and not itself: one added row and two cells make 3.
        // The correction that follows stands outside the record.
        QCOMPARE(contentsOf(path), QByteArray("G\t3\n"
                                              "A\tTemps intermédiaire  1:\t\t\n"
                                              "S\t0\t1\t0:00:05:67\n"
                                              "S\t0\t2\t+  0:00:05:67\n"
                                              "S\t0\t0\tcorrigé\n"));
        QCOMPARE(readRows(path)->at(0),
                 (RowListModel::Row{"corrigé", "0:00:05:67", "+  0:00:05:67"}));
    }

    // What a crash leaves of a change written last: the change is whole or left out whole,
    // and a line count that does not fit is no change at all.
    void aRecordCutShortIsLeftOutWhole_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rows");
        // The second cell of the last row that survives. It tells a change left out (the time of
        // the first row) from a row kept without its time (an empty cell).
        QTest::addColumn<QString>("lastTime");
        // A complete row before the record in every case: what comes before a cut must survive it.
        const QByteArray before = "A\tun\t0:00:01:00\t\n";
        QTest::newRow("whole") << before + "G\t2\nA\tdeux\t\t\nS\t1\t1\t0:00:02:00\n"
                               << 2 << "0:00:02:00";
        QTest::newRow("time cut mid-line")
            << before + "G\t2\nA\tdeux\t\t\nS\t1\t1\t0:00:0" << 1 << "0:00:01:00";
        // The added row is a complete line, yet the count promises 2 and only 1 follows, so it is
        // dropped with the rest of its change.
        QTest::newRow("time missing") << before + "G\t2\nA\tdeux\t\t\n" << 1 << "0:00:01:00";
        QTest::newRow("count alone") << before + "G\t2\n" << 1 << "0:00:01:00";
        QTest::newRow("count cut") << before + "G\t" << 1 << "0:00:01:00";
        // With no readable number there is no record to be incomplete: the first line is skipped
        // and the row after it counts by itself.
        QTest::newRow("count not a number: an ordinary bad line")
            << before + "G\tx\nA\tdeux\t0:00:02:00\t\n"
            << 2 << "0:00:02:00";
        // Lines outside a record are applied one by one. The cell line names row 1, which exists
        // only because the line before it added it.
        QTest::newRow("older journal without counts")
            << before + "A\tdeux\t\t\nS\t1\t1\t0:00:02:00\n"
            << 2 << "0:00:02:00";
    }
    void aRecordCutShortIsLeftOutWhole() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, rows);
        QFETCH(QString, lastTime);
        const Rows back = asRows(RecoveryJournal::parse(bytes));
        QCOMPARE(back.size(), size_t(rows));
        QCOMPARE(back.back()[1], lastTime);
    }

    // The journal's file or its folder removed or replaced while the program runs: the whole
    // list goes into a fresh journal, at once, without waiting for the next change.
    void aRemovedJournalIsWrittenAgain_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("file removed") << "file removed";
        QTest::newRow("folder removed") << "folder removed";
        QTest::newRow("parent folder removed") << "parent removed";
        QTest::newRow("folder renamed, an empty one in its place") << "folder replaced";
        QTest::newRow("file replaced by another") << "file replaced";
        QTest::newRow("folder removed, a change, removed again") << "folder removed twice";
        QTest::newRow("parent folder renamed") << "parent renamed";
        QTest::newRow("folder a link, the file removed") << "linked folder";
        QTest::newRow("folder swapped for a link to an empty one") << "link swapped in";
    }
    void aRemovedJournalIsWrittenAgain() {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString parent = dir.filePath(QStringLiteral("state"));
        const QString folder = parent + QStringLiteral("/vek-rovuzu");
        const QString path = folder + QStringLiteral("/liste-en-cours");
        const QString elsewhere = dir.filePath(QStringLiteral("ailleurs"));
        // A failed check in here returns from the lambda and not from the test. The real folder is
        // made first, so the link never dangles, and the parent must exist for the link to be made
        // in it.
        const auto linkFolder = [&] {
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(QDir().mkpath(parent));
            QVERIFY(::symlink(QFile::encodeName(elsewhere).constData(),
                              QFile::encodeName(folder).constData()) == 0);
        };
        if (how == QLatin1String("linked folder"))
            linkFolder();
        RowListModel rows;
        JournalLock lock(folder + QStringLiteral("/verrou"));
        // Must come before the journal is started, and it also makes the missing folder. The lock
        // is declared before the journal and therefore outlives it, as the pointer given to the
        // journal needs.
        QCOMPARE(lock.take(), JournalLock::State::Held);
        RecoveryJournal journal(&rows, path, &lock);
        QSignalSpy failed(&journal, &RecoveryJournal::failed);
        QVERIFY(journal.start());
        // Three changes of two lines each. A rewrite has to bring back rows 0 to 2, and the last
        // part of the test sets a cell in row 2.
        for (int i = 1; i <= 3; ++i) {
            const RowListModel::ChangeGroup lap(&rows);
            const int row = rows.addRow(QStringLiteral("Temps intermédiaire  %1:").arg(i));
            rows.setCell(row, 1, QStringLiteral("0:00:0%1:00").arg(i));
        }

        if (how == QLatin1String("folder removed twice")) {
            // Found by the change, the second time by the watch of the folder made again.
            QVERIFY(QDir(folder).removeRecursively());
            // The read that follows comes with no event loop in between, so this change alone must
            // have rewritten the list.
            rows.addRow(QStringLiteral("Temps intermédiaire  4:"));
            QCOMPARE(readRows(path).value_or(Rows()), asRows(rows.rows()));
            QTest::qWait(500); // the first removal's events are all handled
            QVERIFY(QDir(folder).removeRecursively());
        } else if (how == QLatin1String("parent renamed")) {
            // The watch is not told; the clock's next second is.
            QVERIFY(QDir().rename(parent, parent + QStringLiteral(".ancien")));
            // Gives the watch time to act, then shows that it did not: the file is still missing,
            // so what brings it back is the explicit check and nothing else.
            QTest::qWait(400);
            QVERIFY(!QFile::exists(path));
            journal.checkInPlace();
        } else if (how == QLatin1String("linked folder")) {
            // Removed through the real folder. The link stays, and the journal has to notice a
            // change behind it.
            QVERIFY(QFile::remove(elsewhere + QStringLiteral("/liste-en-cours")));
        } else if (how == QLatin1String("link swapped in")) {
            // The old folder still exists under its new name, with the journal and lock in it, so
            // files that were open stay valid. Only looking at the path again shows that it now
            // leads to an empty folder.
            QVERIFY(QDir().rename(folder, parent + QStringLiteral("/ancien")));
            linkFolder();
            journal.checkInPlace();
        } else if (how == QLatin1String("file removed")) {
            QVERIFY(QFile::remove(path));
        } else if (how == QLatin1String("folder removed")) {
            QVERIFY(QDir(folder).removeRecursively());
        } else if (how == QLatin1String("parent removed")) {
            QVERIFY(QDir(parent).removeRecursively());
        } else if (how == QLatin1String("folder replaced")) {
            // As above, the old file lives on under another name. Lines appended to it would
            // succeed and be lost to anyone reading the path.
            QVERIFY(QDir().rename(folder, folder + QStringLiteral(".ancien")));
            QVERIFY(QDir().mkdir(folder));
        } else {
            // Renaming over the path swaps the file in one step, so there is no moment without
            // one. If the swap went unnoticed, the read would give the row "autre" instead of the
            // three laps.
            writeFile(path + QStringLiteral(".autre"), "A\tautre\t\t\n");
            QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".autre")).constData(),
                             QFile::encodeName(path).constData()) == 0);
        }
        // Without any change of the list.
        QTRY_COMPARE(readRows(path).value_or(Rows()), asRows(rows.rows()));
        // The lock must be back too, in the same folder as the new journal; otherwise another
        // program could take it while this one goes on writing.
        QVERIFY(lock.stillInPlace());
        if (how.contains(QLatin1String("link")))
            QVERIFY(QFileInfo(folder).isSymLink()); // followed, not replaced
        // And it goes on following the list.
        rows.setCell(2, 2, QStringLiteral("+  0:00:01:00"));
        QCOMPARE(readRows(path).value_or(Rows()), asRows(rows.rows()));
        // A journal that could be written again is no failure, so nothing is announced.
        QCOMPARE(failed.count(), 0);
    }

    // Found by the next change even when nothing told of the removal (no event loop ran).
    void aRemovalIsFoundByTheNextChange() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("vek-rovuzu"));
        const QString path = folder + QStringLiteral("/liste-en-cours");
        RowListModel rows;
        RecoveryJournal journal(&rows, path);
        QVERIFY(journal.start());
        rows.addRow(QStringLiteral("Chronomètre 1, départ à: 09:26:53"));
        // No event is handled between this and the read below, which therefore depends on addRow()
        // finding the folder gone, making it again and writing both rows.
        QVERIFY(QDir(folder).removeRecursively());
        rows.addRow(QStringLiteral("Temps intermédiaire  1:"));
        QCOMPARE(readRows(path).value_or(Rows()), asRows(rows.rows()));
    }

    // A folder that cannot be made again: said once, and the list stays whole.
    void aJournalThatCannotBeWrittenAgainIsSaidOnce() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("vek-rovuzu"));
        const QString path = folder + QStringLiteral("/liste-en-cours");
        RowListModel rows;
        RecoveryJournal journal(&rows, path);
        QSignalSpy failed(&journal, &RecoveryJournal::failed);
        QVERIFY(journal.start());
        rows.addRow(QStringLiteral("Chronomètre 1"));
        QVERIFY(QDir(folder).removeRecursively());
        // A regular file under the folder's name: the folder cannot be made while it is there.
        writeFile(folder, "un fichier à la place du dossier");
        // QTRY_COMPARE runs the event loop while it waits, so the failure is announced without
        // another change of the list.
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(journal.failureReason().contains(folder));
        // Two more changes with the journal stopped: both go into the list, and neither repeats
        // the announcement.
        rows.addRow(QStringLiteral("Temps intermédiaire  1:"));
        rows.addRow(QStringLiteral("Temps intermédiaire  2:"));
        QCOMPARE(rows.count(), 3);
        QCOMPARE(failed.count(), 1);
        // The file in the way is not removed to make room for the folder.
        QCOMPARE(contentsOf(folder), QByteArray("un fichier à la place du dossier"));
    }

    // One program at a time holds the journal. The system drops the hold with its holder;
    // a lock file removed with its folder is made and taken again.
    void oneHolderAtATime() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state/vek-rovuzu/verrou"));
        // Held by pointer so that the test can end this lock, and with it the hold, before the
        // others go.
        auto first = std::make_unique<JournalLock>(path);
        QCOMPARE(first->take(), JournalLock::State::Held);
        QCOMPARE(entryOf(QFileInfo(path).absolutePath()).st_mode & 07777, mode_t(0700));
        // Both locks are in one process, and the second is still refused: the hold belongs to the
        // lock object, not to the process.
        JournalLock second(path);
        QCOMPARE(second.take(), JournalLock::State::HeldByAnother);
        QVERIFY(!second.isHeld());
        first.reset();
        // A refused lock can be asked again, and gets the hold once the first holder is gone.
        QCOMPARE(second.take(), JournalLock::State::Held);

        QVERIFY(QDir(dir.filePath(QStringLiteral("state"))).removeRecursively());
        // The hold on the removed file keeps nobody out any more, since another program would make
        // a new file at the path. That is why being held and being in place are separate
        // questions.
        QVERIFY(!second.stillInPlace());
        QCOMPARE(second.take(), JournalLock::State::Held);
        QVERIFY(second.stillInPlace());
        // Shows that the second take() locked the file now at the path, and not the removed one.
        JournalLock third(path);
        QCOMPARE(third.take(), JournalLock::State::HeldByAnother);
    }

    // The link is replaced by a regular file and the lock taken on that; the file the link pointed
    // to keeps its content.
    void theLockIsNeverTakenThroughALink() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("verrou"));
        const QString target = dir.filePath(QStringLiteral("précieux.txt"));
        writeFile(target, "à garder");
        QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path)) == 0);
        JournalLock lock(path);
        QCOMPARE(lock.take(), JournalLock::State::Held);
        QVERIFY(S_ISREG(entryOf(path).st_mode));
        QCOMPARE(contentsOf(target), QByteArray("à garder"));
    }

    // Whatever stands where the lock goes and cannot be this user's lock is moved aside, kept
    // whole, and a lock of the program's own taken: a second holder still finds it held.
    void anObstacleIsMovedAsideAndTheLockTaken_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("folder") << "folder";
        QTest::newRow("UNIX socket") << "socket";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("file the user may not open") << "unreadable";
        QTest::newRow("file of another user") << "foreign";
    }
    // Builds the obstacle, takes the lock over it, then checks three things: the lock is a regular
    // file of this user, it keeps a second holder out, and the obstacle still exists under another
    // name.
    void anObstacleIsMovedAsideAndTheLockTaken() {
        QFETCH(QString, obstacle);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("verrou"));
        const QByteArray native = QFile::encodeName(path);
        if (obstacle == QLatin1String("folder")) {
            // A folder with something in it, which a plain rmdir could not clear away.
            QVERIFY(QDir().mkpath(path + QStringLiteral("/dedans")));
        } else if (obstacle == QLatin1String("socket")) {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The path has to fit with its final zero, which comes from the zeroed structure; a
            // long temporary path fails here and is not cut.
            QVERIFY(size_t(native.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
            // Binding is what makes the entry on disk, and closing the socket leaves it there, so
            // the lock meets a socket nobody listens on.
            QVERIFY(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
            ::close(socket);
        } else if (obstacle == QLatin1String("fifo")) {
            QVERIFY(::mkfifo(native.constData(), 0600) == 0);
        } else {
            writeFile(path, "à garder");
            if (obstacle == QLatin1String("foreign")) {
                // Only root can give a file away, and root can open a file whatever its mode. So
                // the two last cases exclude each other, and each run skips one of them.
                if (::geteuid() != 0)
                    QSKIP("a file of another user needs root to be made");
                QVERIFY(::chown(native.constData(), 65534, 65534) == 0);
            } else {
                if (::geteuid() == 0)
                    QSKIP("root opens any file");
                QVERIFY(::chmod(native.constData(), 0) == 0);
            }
        }
        // Taken before the lock touches anything, to recognise the obstacle afterwards by its
        // inode and mode.
        const struct stat before = entryOf(path);

        JournalLock first(path);
        QCOMPARE(first.take(), JournalLock::State::Held);
        QVERIFY(first.stillInPlace());
        const struct stat taken = entryOf(path);
        QVERIFY(S_ISREG(taken.st_mode));
        // In the case of another user's file this shows that the lock is a new file and not the
        // old one reused.
        QCOMPARE(taken.st_uid, ::geteuid());
        JournalLock second(path);
        QCOMPARE(second.take(), JournalLock::State::HeldByAnother);

        // The obstacle is kept beside it, as it was.
        const QStringList aside =
            QDir(dir.path()).entryList({QStringLiteral("verrou.écarté-*")},
                                       QDir::AllEntries | QDir::System | QDir::Hidden);
        // One obstacle gives one entry put aside: the second lock, refused, must not move the
        // first one's file. The filter includes QDir::System because sockets and FIFOs are listed
        // only with it.
        QCOMPARE(aside.size(), 1);
        const struct stat kept = entryOf(dir.filePath(aside.first()));
        // The same inode means that the entry was renamed and not copied; the same mode, that it
        // was not opened up in order to move it.
        QCOMPARE(kept.st_ino, before.st_ino);
        QCOMPARE(kept.st_mode, before.st_mode);
    }

    // After its folder went, another program took the journal: this one stops following the
    // list, says so once, and removes nothing of the other's when it ends.
    void aJournalTakenOverIsLeftToItsOwner() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("vek-rovuzu"));
        const QString path = folder + QStringLiteral("/liste-en-cours");
        const QString lockPath = folder + QStringLiteral("/verrou");
        RowListModel rows;
        JournalLock lock(lockPath);
        QCOMPARE(lock.take(), JournalLock::State::Held);
        auto journal = std::make_unique<RecoveryJournal>(&rows, path, &lock);
        QSignalSpy failed(journal.get(), &RecoveryJournal::failed);
        QVERIFY(journal->start());
        rows.addRow(QStringLiteral("Chronomètre 1"));

        // No event loop runs meanwhile: the other start comes first.
        QVERIFY(QDir(folder).removeRecursively());
        // Succeeds although the first lock is still held: the removed file carries that hold, and
        // this one makes a new file in a new folder.
        JournalLock otherLock(lockPath);
        QCOMPARE(otherLock.take(), JournalLock::State::Held);
        RowListModel otherRows;
        otherRows.addRow(QStringLiteral("l'autre"));
        RecoveryJournal other(&otherRows, path, &otherLock);
        // From here on the path belongs to the other journal, and its file holds the one row
        // "l'autre".
        QVERIFY(other.start());

        // The first journal notices only now. Its folder is there again, but the lock in it is
        // held by another, so it must stop instead of rewriting its own list over the other's.
        rows.addRow(QStringLiteral("Temps intermédiaire  1:"));
        QCOMPARE(failed.count(), 1);
        QVERIFY(journal->failureReason().contains(QStringLiteral("autre Vek Rovuzu")));
        // Discarding normally removes the file at the path; after the loss it must leave it alone,
        // as the next check shows.
        journal->discard();
        QCOMPARE(readRows(path).value_or(Rows()), asRows(otherRows.rows()));
    }

    // Counts that claim more lines than follow, line after line, must not make the reader
    // look at the rest of the file again from each of them.
    void readingIsLinearWhateverTheCountsClaim_data() {
        // A pattern for one line: %1 stands for the number of lines after it, %2 for one more than
        // that.
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("each change claims every line after it") << QByteArray("G\t%1\n");
        QTest::newRow("each change claims one line more than follow") << QByteArray("G\t%2\n");
        QTest::newRow("each change claims a huge count") << QByteArray("G\t99999999999\n");
    }
    void readingIsLinearWhateverTheCountsClaim() {
        QFETCH(QByteArray, line);
        // Looking at all the rest from each line would take about 80000 × 80000 / 2, or 3.2
        // billion, visits; the limit checked below is 240003.
        constexpr int count = 80000;
        QByteArray bytes = "A\tpremière\t0:00:01:00\t\n";
        // For the first of the lines, %1 becomes 79999 and %2 becomes 80000; for the last, 0 and
        // 1.
        for (int i = 0; i < count; ++i)
            bytes += QByteArray(line)
                         .replace("%1", QByteArray::number(count - 1 - i))
                         .replace("%2", QByteArray::number(count - i));
        // Filled in by parse() with its number of visits. Counting them instead of measuring time
        // gives the same answer on a slow machine.
        qsizetype visited = 0;
        const Rows rows = asRows(RecoveryJournal::parse(bytes, &visited));
        QVERIFY2(visited <= 3 * (count + 1), qPrintable(QString::number(visited)));
        // The count lines add no row, so the one complete row before them is all that is left.
        QCOMPARE(rows.size(), size_t(1));
    }

    // A journal larger than any list makes is put aside, whole, and not read.
    void aJournalTooLargeIsPutAsideUnread() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste-en-cours"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A valid row at the start, so that only the size can be the reason for not reading
            // the file.
            file.write("A\tune\t\t\n");
            QVERIFY(file.resize(RecoveryJournal::largestJournalBytes + 1)); // sparse: no disk
        }
        QVERIFY(!RecoveryJournal::read(path));
        // Gives the new path and the size, or nothing when the file may stay. The file is renamed
        // with its full length, and the path is free for a new journal.
        const auto aside = RecoveryJournal::setAsideWhenTooLarge(path);
        QVERIFY(aside);
        QCOMPARE(aside->bytes, RecoveryJournal::largestJournalBytes + 1);
        QVERIFY(aside->path.startsWith(path + QStringLiteral(".trop-grande-")));
        QCOMPARE(QFileInfo(aside->path).size(), RecoveryJournal::largestJournalBytes + 1);
        QVERIFY(!QFile::exists(path));

        // The same path with a small file: it is not moved, and it can be read.
        writeFile(path, "A\tune\t\t\n");
        QVERIFY(!RecoveryJournal::setAsideWhenTooLarge(path));
        QCOMPARE(readRows(path)->size(), size_t(1));
    }

    void escapesRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Temps intermédiaire  1:";
        QTest::newRow("controls") << "a\tb\nc\rd\\e";
        QTest::newRow("trailing backslash") << "fin\\";
        QTest::newRow("backslashes only") << "\\\\\\";
        // Six plain characters, three backslashes each followed by a letter. Unless the backslash
        // is escaped too, they would come back as a tab, a line break and a carriage return.
        QTest::newRow("backslash then escape letter") << "\\t\\n\\r";
        QTest::newRow("empty") << "";
    }
    void escapesRoundTrip() {
        QFETCH(QString, text);
        const QByteArray escaped = RecoveryJournal::escape(text);
        // A raw tab would start another cell and a raw line break another line, so neither may be
        // left in escaped text.
        QVERIFY(!escaped.contains('\t') && !escaped.contains('\n') && !escaped.contains('\r'));
        QCOMPARE(RecoveryJournal::unescape(escaped), text);
    }

    // The folder and the file hold the user's data: only the user reads them, whatever the
    // umask, and a file left by an older run is made private too. Folders that were there
    // before keep their mode.
    void journalIsPrivate_data() {
        QTest::addColumn<int>("umask");
        // The mode of a journal already there; 0 means that there is none.
        QTest::addColumn<int>("leftoverMode");
        QTest::newRow("usual umask") << 022 << 0;
        QTest::newRow("no umask") << 0 << 0;
        // Under this umask a file created with 0600 gets 0400 and a folder created with 0700 gets
        // 0500. The wanted modes can therefore not come from creation alone.
        QTest::newRow("umask leaving the owner read-only") << 0277 << 0;
        QTest::newRow("file left readable by all") << 022 << 0644;
    }
    void journalIsPrivate() {
        QFETCH(int, umask);
        QFETCH(int, leftoverMode);
        QTemporaryDir dir;
        const QString parent = dir.filePath(QStringLiteral("state"));
        QVERIFY(QDir().mkdir(parent));
        // An uncommon mode, set with chmod so that the umask has no part in it: if start() touched
        // the parent, the comparison at the end would show it.
        QVERIFY(::chmod(QFile::encodeName(parent).constData(), 0751) == 0);
        const QString folder = parent + QStringLiteral("/vek-rovuzu");
        const QString path = folder + QStringLiteral("/liste-en-cours");
        if (leftoverMode != 0) {
            QVERIFY(QDir().mkdir(folder));
            writeFile(path, "A\tancienne\t\t\n");
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(leftoverMode)) == 0);
        }

        // Set after the test has made its own files, so that it bears on the journal's alone. The
        // umask belongs to the whole process; the guard puts it back even when a failed check
        // returns early, or the next tests would run with it.
        const mode_t previous = ::umask(mode_t(umask));
        const auto restore = qScopeGuard([previous] { ::umask(previous); });
        RowListModel rows;
        rows.addRow(QStringLiteral("Chronomètre 1"));
        RecoveryJournal journal(&rows, path);
        QVERIFY(journal.start());
        // Only a folder that start() made has to be private; one that was there keeps the mode it
        // had.
        if (leftoverMode == 0)
            QCOMPARE(entryOf(folder).st_mode & 07777, mode_t(0700));
        QCOMPARE(entryOf(path).st_mode & 07777, mode_t(0600));
        QCOMPARE(entryOf(parent).st_mode & 07777, mode_t(0751));
        rows.addRow(QStringLiteral("Temps intermédiaire  1:"));
        // The row of the leftover file is gone: the list had one row at the start and gained one.
        QCOMPARE(readRows(path)->size(), size_t(2));
    }

    // Whatever stands where the journal goes is never written through: the entry itself is
    // replaced by a fresh regular file, and what it pointed to stays as it was.
    void startReplacesWhatIsNotItsOwnFile_data() {
        QTest::addColumn<QString>("occupant");
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("an older journal") << "older journal";
        QTest::newRow("symbolic link to a file") << "link";
        QTest::newRow("dangling symbolic link") << "dangling link";
        QTest::newRow("symbolic link to /dev/null") << "device link";
        QTest::newRow("FIFO without a reader") << "fifo";
        QTest::newRow("second name of another file") << "hard link";
    }
    void startReplacesWhatIsNotItsOwnFile() {
        QFETCH(QString, occupant);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste-en-cours"));
        const QString target = dir.filePath(QStringLiteral("précieux.txt"));
        const QByteArray precious = "les notes de quelqu'un d'autre\n";
        const QByteArray pathName = QFile::encodeName(path);
        // For the dangling link the target is left out, so that a write through the link would be
        // seen to create it.
        if (occupant != QLatin1String("dangling link"))
            writeFile(target, precious);
        if (occupant == QLatin1String("older journal"))
            writeFile(path, "A\tancienne\t\t\nA\tliste\t\t\n");
        else if (occupant == QLatin1String("link") || occupant == QLatin1String("dangling link"))
            QVERIFY(::symlink(QFile::encodeName(target).constData(), pathName.constData()) == 0);
        else if (occupant == QLatin1String("device link"))
            QVERIFY(::symlink("/dev/null", pathName.constData()) == 0);
        else if (occupant == QLatin1String("fifo"))
            QVERIFY(::mkfifo(pathName.constData(), 0600) == 0);
        else if (occupant == QLatin1String("hard link"))
            QVERIFY(::link(QFile::encodeName(target).constData(), pathName.constData()) == 0);

        // Opening a FIFO for writing waits until someone reads it, which could hold start() up
        // forever. The path is captured by copy because the thread may outlive this test. The
        // journal ends here without being discarded, so its file stays for the checks.
        const auto started = withoutBlocking([path] {
            RowListModel rows;
            rows.addRow(QStringLiteral("Chronomètre 1"));
            RecoveryJournal journal(&rows, path);
            const bool ok = journal.start();
            rows.addRow(QStringLiteral("Temps intermédiaire  1:"));
            return ok;
        });
        QVERIFY2(started, "start() blocked");
        QVERIFY(*started);
        const struct stat entry = entryOf(path);
        QVERIFY(S_ISREG(entry.st_mode));
        // A single name shows that the path no longer shares its file with the target, as it did
        // in the hard link case.
        QCOMPARE(entry.st_nlink, nlink_t(1));
        const auto back = readRows(path);
        QVERIFY(back);
        // The row present at the start and the one added later; nothing of the older journal is
        // left.
        QCOMPARE(back->size(), size_t(2));
        QCOMPARE((*back)[0][0], QStringLiteral("Chronomètre 1"));
        if (occupant == QLatin1String("dangling link"))
            QVERIFY(!QFile::exists(target));
        else
            QCOMPARE(contentsOf(target), precious);
    }

    // Only a regular file is a journal: anything else counts as none, and reading it neither
    // blocks nor fills the memory.
    void readTakesOnlyARegularFile_data() {
        QTest::addColumn<QString>("occupant");
        QTest::addColumn<bool>("present");
        QTest::newRow("regular file") << "file" << true;
        QTest::newRow("nothing") << "nothing" << false;
        QTest::newRow("symbolic link to a journal") << "link" << false;
        QTest::newRow("FIFO without a writer") << "fifo" << false;
        // Opens without trouble and never ends, so a reader that followed it would go on filling
        // the memory.
        QTest::newRow("symbolic link to /dev/zero") << "zero link" << false;
        QTest::newRow("folder") << "folder" << false;
    }
    void readTakesOnlyARegularFile() {
        QFETCH(QString, occupant);
        QFETCH(bool, present);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste-en-cours"));
        const QString journal = dir.filePath(QStringLiteral("ailleurs"));
        const QByteArray pathName = QFile::encodeName(path);
        // A valid journal with one row, so a link to it is refused for being a link and not for
        // what it leads to.
        writeFile(journal, "A\tun\t\t\n");
        if (occupant == QLatin1String("file"))
            QVERIFY(QFile::copy(journal, path));
        else if (occupant == QLatin1String("link"))
            QVERIFY(::symlink(QFile::encodeName(journal).constData(), pathName.constData()) == 0);
        else if (occupant == QLatin1String("fifo"))
            QVERIFY(::mkfifo(pathName.constData(), 0600) == 0);
        else if (occupant == QLatin1String("zero link"))
            QVERIFY(::symlink("/dev/zero", pathName.constData()) == 0);
        else if (occupant == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));

        // Two levels of optional: the outer one is empty when the read did not finish, the inner
        // one when there is no journal.
        const auto rows = withoutBlocking([path] { return readRows(path); });
        QVERIFY2(rows, "read() blocked");
        QCOMPARE(rows->has_value(), present);
        if (present)
            QCOMPARE(rows->value().size(), size_t(1));
    }

    // A long run edited down to one row: the replay stays quick (each removal must not move
    // every row after it).
    void longJournalEndsWithTheRightRow_data() {
        QTest::addColumn<bool>("fromTheFront");
        QTest::newRow("each removal takes the first row") << true;
        QTest::newRow("each removal takes the last row") << false;
    }
    void longJournalEndsWithTheRightRow() {
        QFETCH(bool, fromTheFront);
        constexpr int count = 100000;
        QByteArray bytes;
        // The number is part of the text and of the time, so the row that survives can be told
        // from its neighbours.
        for (int i = 0; i < count; ++i)
            bytes +=
                "A\tligne " + QByteArray::number(i) + "\t0:00:00:" + QByteArray::number(i) + "\t\n";
        // Removes all rows but one. Row numbers refer to the list as it is at that line: 0 each
        // time from the front, or 99999 first and 1 last from the end.
        for (int left = count; left > 1; --left)
            bytes += "R\t" + QByteArray::number(fromTheFront ? 0 : left - 1) + '\n';
        // Names row 0, which by then is the survivor, whatever its place was when it was added.
        bytes += "S\t0\t2\tfin\n";

        const Rows rows = asRows(RecoveryJournal::parse(bytes));
        QCOMPARE(rows.size(), size_t(1));
        // From the front the last row added is left, 99999; from the end the first, 0.
        const int survivor = fromTheFront ? count - 1 : 0;
        QCOMPARE(rows[0], (RowListModel::Row{QStringLiteral("ligne %1").arg(survivor),
                                             QStringLiteral("0:00:00:%1").arg(survivor),
                                             QStringLiteral("fin")}));
    }

    // Random journals, each replayed step by step on a plain vector as it is written: the
    // reader must end with the same list. Some lines point past the list, some are malformed,
    // some clear it, and the last one is cut short.
    void replayMatchesAStepByStepReplay_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("clearPercent");
        QTest::addColumn<int>("malformedPercent");
        QTest::newRow("short, no clear") << 1u << 200 << 0 << 0;
        QTest::newRow("long, no clear") << 2u << 20000 << 0 << 0;
        QTest::newRow("with clears") << 3u << 5000 << 1 << 0;
        QTest::newRow("with malformed lines") << 4u << 5000 << 0 << 10;
        QTest::newRow("everything") << 5u << 20000 << 1 << 5;
    }
    // Each turn writes one line and does the same to the expected list. The roll is compared with
    // growing limits: with 1 % clears and 5 % malformed lines, 0 clears, 1 to 5 are malformed, 6
    // to 44 add, 45 to 74 set a cell and 75 to 99 remove.
    void replayMatchesAStepByStepReplay() {
        QFETCH(unsigned, seed);
        QFETCH(int, lines);
        QFETCH(int, clearPercent);
        QFETCH(int, malformedPercent);
        // The seed is fixed and the standard lays down the sequence of this generator, so a
        // failing case gives the same journal again.
        std::mt19937 random(seed);
        Rows expected;
        QByteArray bytes;
        for (int line = 0; line < lines; ++line) {
            const int size = int(expected.size());
            const int roll = int(random() % 100);
            if (roll < clearPercent) {
                bytes += "C\n";
                expected.clear();
            } else if (roll < clearPercent + malformedPercent) {
                // Written without touching the expected list, since the reader must skip it.
                bytes += malformedLines[random() % std::size(malformedLines)];
                bytes += '\n';
            } else if (roll < 45 || size == 0) {
                // An empty list gets a row here even when the roll asks for a cell or a removal.
                // The braces fix the order of the three calls from left to right, which keeps the
                // journal the same with any compiler.
                const RowListModel::Row row{randomText(random), randomText(random),
                                            randomText(random)};
                bytes += "A\t" + RecoveryJournal::escape(row[0]) + '\t' +
                         RecoveryJournal::escape(row[1]) + '\t' + RecoveryJournal::escape(row[2]) +
                         '\n';
                expected.push_back(row);
            } else if (roll < 75) {
                // Now and then one past the end, which is ignored.
                const int row = int(random() % unsigned(size + 1));
                const int column = int(random() % 3);
                const QString text = randomText(random);
                bytes += "S\t" + QByteArray::number(row) + '\t' + QByteArray::number(column) +
                         '\t' + RecoveryJournal::escape(text) + '\n';
                if (row < size)
                    expected[size_t(row)][size_t(column)] = text;
            } else {
                // Like the cell above, ranges from 0 to the size of the list, and the highest
                // value names no row.
                const int row = int(random() % unsigned(size + 1));
                bytes += "R\t" + QByteArray::number(row) + '\n';
                if (row < size)
                    expected.erase(expected.begin() + row);
            }
        }
        // Complete but for its line end: if it were applied, the first row would be missing from
        // the result.
        bytes += "R\t0"; // cut short

        QCOMPARE(asRows(RecoveryJournal::parse(bytes)), expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("journal"));
        // The same bytes once more through a file, so that reading from disk and parsing from
        // memory are held to the same result.
        writeFile(path, bytes);
        QCOMPARE(readRows(path), std::optional<Rows>(expected));
    }

    void malformedLineChangesNothing_data() {
        QTest::addColumn<QByteArray>("line");
        for (const char* line : malformedLines) {
            // Names the case after its line, with tabs and carriage returns made visible; the
            // empty line needs a name in words.
            QByteArray name = QByteArray(line).replace('\t', "\\t").replace('\r', "\\r");
            QTest::newRow(name.isEmpty() ? "empty line" : name.constData()) << QByteArray(line);
        }
    }
    void malformedLineChangesNothing() {
        QFETCH(QByteArray, line);
        const QByteArray before = "A\tun\t1\t\nA\tdeux\t2\t\nA\ttrois\t3\t\n";
        // Uses row 1 and then row 2 after the bad line. If that line had added, removed or moved a
        // row, these would hit other rows and the comparison would fail.
        const QByteArray after = "S\t1\t2\t+1\nR\t2\n";
        const Rows rows = asRows(RecoveryJournal::parse(before + line + '\n' + after));
        QCOMPARE(rows, asRows(RecoveryJournal::parse(before + after)));
        QCOMPARE(rows.size(), size_t(2));
    }

    // When the journal cannot be made, start() says so once, with a reason, and what stands
    // in the way is left alone; the list goes on without a journal.
    void failureToStartIsSaid_data() {
        // The path of the journal, then that of what stands in its way; when the two are equal,
        // the obstacle is at the journal's own place.
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("isFolder");
        QTest::newRow("folder in the journal's place") << "state/vek-rovuzu/liste-en-cours"
                                                       << "state/vek-rovuzu/liste-en-cours" << true;
        QTest::newRow("file in the folder's place") << "state/vek-rovuzu/liste-en-cours"
                                                    << "state/vek-rovuzu" << false;
        QTest::newRow("file in a parent's place") << "state/vek-rovuzu/liste-en-cours"
                                                  << "state" << false;
    }
    void failureToStartIsSaid() {
        QFETCH(QString, blocked);
        QFETCH(QString, blocker);
        QFETCH(bool, isFolder);
        QTemporaryDir dir;
        const QString blockerPath = dir.filePath(blocker);
        if (isFolder) {
            // The file put inside makes the folder one that cannot be removed without loss, and
            // shows at the end that it was left alone.
            QVERIFY(QDir().mkpath(blockerPath));
            writeFile(blockerPath + QStringLiteral("/dedans"), "à garder");
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(blockerPath).absolutePath()));
            writeFile(blockerPath, "à garder");
        }

        RowListModel rows;
        rows.addRow(QStringLiteral("Chronomètre 1"));
        RecoveryJournal journal(&rows, dir.filePath(blocked));
        QSignalSpy failed(&journal, &RecoveryJournal::failed);
        QVERIFY(!journal.start());
        QVERIFY(!journal.failureReason().isEmpty());
        QCOMPARE(failed.count(), 1);
        // The signal carries the same text that failureReason() gives afterwards.
        QCOMPARE(failed.at(0).at(0).toString(), journal.failureReason());
        if (blocker != blocked) // a folder on the way: the user is told which
            QVERIFY(journal.failureReason().contains(blockerPath));

        // With no journal the list still takes changes: one row, one added, one removed.
        rows.addRow(QStringLiteral("Temps intermédiaire  1:"));
        rows.removeRowAt(0);
        QCOMPARE(rows.count(), 1);
        QVERIFY(!journal.start()); // tried again: still said only once
        QCOMPARE(failed.count(), 1);
        const QString kept = isFolder ? blockerPath + QStringLiteral("/dedans") : blockerPath;
        QCOMPARE(contentsOf(kept), QByteArray("à garder"));
    }

    // A disk that fills up (here a file size limit, which binds even the superuser): said
    // once, the list stays whole, and the journal keeps what it had written.
    void aWriteFailureStopsTheJournalAndIsSaidOnce() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("vek-rovuzu/liste-en-cours"));
        RowListModel rows;
        RecoveryJournal journal(&rows, path);
        QSignalSpy failed(&journal, &RecoveryJournal::failed);
        QVERIFY(journal.start());

        struct rlimit previous {};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &previous) == 0);
        // A write past the limit raises this signal, which ends the process by default. Ignored,
        // it lets the write fail with an error that the journal can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const auto restoreLimit = [&] {
            ::setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, previousHandler);
        };
        // Covers a check that fails before the restore further down. On the normal way it runs a
        // second time and sets the same values again.
        const auto restore = qScopeGuard(restoreLimit);
        struct rlimit small = previous;
        // Only the soft limit is lowered. The hard one stays, so the process may raise the soft
        // one again without being root.
        small.rlim_cur = 4096;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);

        constexpr int count = 200;
        // A lap takes more than 40 bytes, so 200 laps need over 8000 and pass the limit of 4096
        // well before the end. Row and time are not grouped here: the write can fail between them.
        for (int i = 0; i < count; ++i) {
            const int row = rows.addRow(QStringLiteral("Temps intermédiaire %1:").arg(i));
            rows.setCell(row, 1, QStringLiteral("0:00:%1:00").arg(i));
        }
        // Lifted before checking, so that the test's own output is never cut; the file may
        // grow again, and the journal stays stopped all the same.
        restoreLimit();
        // The file must keep this size: a row added once there is room again would otherwise
        // follow a gap, and later row numbers would no longer fit.
        const qint64 sizeAtFailure = QFileInfo(path).size();
        rows.addRow(QStringLiteral("après"));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), journal.failureReason());
        QCOMPARE(rows.count(), count + 1);
        QCOMPARE(QFileInfo(path).size(), sizeAtFailure);
        const auto back = readRows(path);
        QVERIFY(back);
        // Something was written before the limit, but not everything, so the failure did come in
        // the middle.
        QVERIFY(!back->empty() && back->size() < size_t(count));
        // The last row's time cell may have been the line that did not fit.
        for (size_t i = 0; i + 1 < back->size(); ++i)
            QCOMPARE((*back)[i], rows.rowAt(int(i)));
        // For the last row only the text is compared. It went in with the line that added the row,
        // before the line with its time.
        QCOMPARE(back->back()[0], rows.cell(int(back->size()) - 1, 0));
    }
};

// Sets up an application without a display. The waiting checks and the folder watch need its event
// loop.
QTEST_GUILESS_MAIN(RecoveryJournalTest)
#include "tst_recovery_journal.moc"
