// The whole-file writer under other users' hands: links planted in shared folders, and what an
// earlier save cut short left behind.
#include "documents/document_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// It is only handed to lchown and chown, which take a bare number, so no account with this id has
// to exist on the machine.
constexpr uid_t otherUser = 65534; // nobody

// A file that cannot be opened gives the marker "<absent>" and not an empty array, so a missing
// file and an empty one compare as different. Opening follows links, so a dangling link gives the
// marker too.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// A failed check in here returns from this helper only: the failure is recorded, but the calling
// test runs on. The file is closed, and its buffer flushed, when the helper returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// lstat looks at the name itself and not at what a link points to, so a link counts as present
// even when its target is gone.
bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

// Each test slot runs once for every row of the _data slot that bears its name, and each run
// builds its own temporary folder, so no case sees the files of another.
class DocumentFilesTest : public QObject {
    Q_OBJECT
private slots:
    // In a sticky folder that everyone may write (/tmp), a link is followed only when it is the
    // user's own or the folder owner's; elsewhere, any link is followed, as the system does.
    void linksInSharedFoldersAreFollowedByTheSystemsRule_data() {
        QTest::addColumn<bool>("sticky");
        QTest::addColumn<bool>("linkOfAnotherUser");
        QTest::addColumn<bool>("dangling");
        QTest::addColumn<bool>("throughLink"); // the save that keeps links (preferences)
        QTest::addColumn<bool>("followed");
        // The first three rows expect a refusal; the last two each change one condition of the
        // first, the link's owner or the folder's mode, and expect the link to be followed.
        QTest::newRow("shared folder, another user's link") << true << true << false << false << false;
        QTest::newRow("shared folder, another user's dangling link")
            << true << true << true << false << false;
        QTest::newRow("shared folder, another user's link, a save keeping links")
            << true << true << false << true << false;
        QTest::newRow("shared folder, the user's own link") << true << false << false << false << true;
        QTest::newRow("private folder, another user's link") << false << true << false << false << true;
    }
    void linksInSharedFoldersAreFollowedByTheSystemsRule() {
        QFETCH(bool, sticky);
        QFETCH(bool, linkOfAnotherUser);
        QFETCH(bool, dangling);
        QFETCH(bool, throughLink);
        QFETCH(bool, followed);
        if (linkOfAnotherUser && ::geteuid() != 0)
            QSKIP("a link of another user needs root to be made");
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("partage"));
        QVERIFY(QDir().mkdir(shared));
        // The mode is set apart from mkdir because the umask would take bits away from it; 01777
        // is the sticky bit with write access for everyone.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), sticky ? 01777 : 0755) == 0);
        // The target lies outside the shared folder, so the listing of that folder at the end
        // holds nothing but the link.
        const QString victim = dir.filePath(QStringLiteral(".bashrc"));
        if (!dangling)
            writeFile(victim, "# à garder\n");
        const QString link = shared + QStringLiteral("/rapport");
        QVERIFY(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(link)) == 0);
        // lchown changes the owner of the link itself; chown would go through it and change the
        // target, or fail when the link dangles.
        if (linkOfAnotherUser)
            QVERIFY(::lchown(QFile::encodeName(link).constData(), otherUser, otherUser) == 0);

        // Both writers return an empty string on success and the reason, worded for the user, on
        // refusal.
        const QString reason = throughLink ? DocumentFiles::writeWholeThroughLink(link, "écrit\n")
                                           : DocumentFiles::writeWhole(link, "écrit\n");
        if (followed) {
            QCOMPARE(reason, QString());
            QCOMPARE(contentsOf(victim), QByteArray("écrit\n"));
            return;
        }
        QCOMPARE(reason, QStringLiteral("le lien symbolique « %1 » appartient à un autre "
                                        "utilisateur, dans un dossier partagé : il n'est pas suivi")
                             .arg(link));
        // In the dangling case the target was never made, so the marker shows that the refused
        // save did not create it through the link.
        QCOMPARE(contentsOf(victim), dangling ? QByteArray("<absent>") : QByteArray("# à garder\n"));
        QVERIFY(QFileInfo(link).isSymLink()); // the other user's link is not touched either
        // Hidden and System are asked for so that a temporary file with a leading dot, or a link
        // that dangles, would be listed as well.
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                        QDir::System),
                 QStringList{QStringLiteral("rapport")});
    }

    // What a save killed midway left beside the document: the next save in that folder removes
    // it when it is the user's and no save is writing it; anything else stays.
    void theNextSaveRemovesWhatACutSaveLeft_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("removed");
        // The removed names share one shape: a dot, the document's name, ".vek-rovuzu." and six
        // characters. The rows below keep that name and change the file's state, or keep the state
        // and break the name.
        QTest::newRow("left by a killed save") << ".Tableau 1.vek-rovuzu.Ab3x9Q" << "stale" << true;
        QTest::newRow("of another document") << ".notes.vek-rovuzu.zzzzzz" << "stale" << true;
        QTest::newRow("a save still writing it") << ".Tableau 1.vek-rovuzu.Ab3x9Q" << "locked" << false;
        QTest::newRow("another user's") << ".Tableau 1.vek-rovuzu.Ab3x9Q" << "foreign" << false;
        QTest::newRow("a link with that name") << ".Tableau 1.vek-rovuzu.Ab3x9Q" << "link" << false;
        QTest::newRow("the user's own backup") << "Tableau 1.backup" << "stale" << false;
        // Seven characters follow the last dot, one more than in the names that are removed.
        QTest::newRow("a suffix too long") << ".Tableau 1.vek-rovuzu.Ab3x9Qx" << "stale" << false;
        QTest::newRow("not hidden") << "Tableau 1.vek-rovuzu.Ab3x9Q" << "stale" << false;
    }
    void theNextSaveRemovesWhatACutSaveLeft() {
        QFETCH(QString, name);
        QFETCH(QString, how);
        QFETCH(bool, removed);
        if (how == QLatin1String("foreign") && ::geteuid() != 0)
            QSKIP("a file of another user needs root to be made");
        QTemporaryDir dir;
        const QString left = dir.filePath(name);
        // The link's target is a relative name, found in the link's own folder, and it exists, so
        // this link does not dangle.
        if (how == QLatin1String("link")) {
            writeFile(dir.filePath(QStringLiteral("cible")), "cible");
            QVERIFY(::symlink("cible", QFile::encodeName(left).constData()) == 0);
        } else {
            writeFile(left, "moitié d'un docu");
            ::chmod(QFile::encodeName(left).constData(), 0600);
        }
        if (how == QLatin1String("foreign"))
            QVERIFY(::chown(QFile::encodeName(left).constData(), otherUser, otherUser) == 0);
        // The file is opened in every case but locked in one, so an open descriptor alone must not
        // keep a leftover. On a link O_NOFOLLOW makes the open fail and holder is -1. A flock lock
        // belongs to this one opening of the file, so it also stands against another opening in
        // the same process.
        const int holder = ::open(QFile::encodeName(left).constData(), O_RDONLY | O_NOFOLLOW);
        if (how == QLatin1String("locked"))
            QVERIFY(holder >= 0 && ::flock(holder, LOCK_EX) == 0);

        const QString document = dir.filePath(QStringLiteral("Tableau 1"));
        // The save has to succeed in every case, whether or not it can remove the leftover.
        QCOMPARE(DocumentFiles::writeWhole(document, "Tableau\n"), QString());
        // Closing gives up the lock, so it waits until the save is over.
        if (holder >= 0)
            ::close(holder);
        QCOMPARE(exists(left), !removed);
        QCOMPARE(contentsOf(document), QByteArray("Tableau\n"));
        // Nothing of the save itself stays beside the document.
        QStringList entries = QDir(dir.path()).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // With the document and the link's target taken out, the list holds the leftover or
        // nothing. Removing a name that is not in the list does nothing, so one path serves all
        // cases.
        entries.removeAll(QStringLiteral("Tableau 1"));
        entries.removeAll(QStringLiteral("cible"));
        QCOMPARE(entries, removed ? QStringList() : QStringList{name});
    }
};

QTEST_GUILESS_MAIN(DocumentFilesTest)
#include "tst_document_files.moc"
