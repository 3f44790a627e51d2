/*
 * Drives the document commands from the main window of a run fixture: saving, opening, quitting,
 * clearing or editing the list, and the menus and shortcuts that start them. Save and open dialogs
 * are replaced by provider callbacks, and modal windows by answers that click their buttons. A
 * command holds its caller until its modals are closed, so each answer and provider is set before
 * the command is triggered, in the order the windows will appear. Results are then read from the
 * written files, the list, the message texts and the Variables_globales values that the commands
 * share.
 */
#include "core/rovuzu_document.h"
#include "dialogs/fenetre_answer.h"
#include "dialogs/fenetre_message.h"
#include "documents/document_commands.h"
#include "documents/document_dialogs.h"
#include "documents/printing.h"
#include "file_nodes.h"
#include "menus/Menu.h"
#include "run_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace V = Variables_globales;

namespace {

// Returns a marker instead of an empty array when the file can't be opened, so that a missing
// document never compares equal to an empty one.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed QVERIFY here leaves only this helper; the calling test goes on with its next line. The
// file is flushed and closed when the QFile goes out of scope, so callers may change its mode or
// open it straight afterwards.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Answers the comment prompt with a text ("Continuer") or cancels it (no text).
void answerPrompt(std::optional<QString> text) {
    // The text is captured by value because the lambda runs later, when the command shows its
    // prompt and this function has long returned.
    whenModalShown([text](QWidget* modal) {
        auto* prompt = qobject_cast<fenetre_answer*>(modal);
        QVERIFY(prompt);
        // Only a missing value cancels. A null QString() is still a value, so
        // answerPrompt(QString()) confirms with an empty comment.
        if (!text) {
            prompt->PushButton1()->click();
            return;
        }
        prompt->EditField1()->setPlainText(*text);
        prompt->PushButton2()->click();
    });
}

// Presses the first (1) or second (2) button of the two-button question.
void answerQuestion(int button) {
    // The button number is copied into the lambda, which runs once the question is on screen.
    whenModalShown([button](QWidget* modal) {
        auto* question = qobject_cast<fenetre_message*>(modal);
        QVERIFY(question);
        (button == 1 ? question->PushButton1() : question->PushButton2())->click();
    });
}

// Dismisses the next message box and keeps its text.
void collectMessage(QStringList* messages) {
    // The lambda keeps the pointer, so the list must outlive the command that shows the box. If no
    // box appears, the list stays empty and the answer stays pending.
    whenModalShown([messages](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        *messages << box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so no test sees the window, folder or counters of another.
class DocumentCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void savesTheListAsADocument();
    void suggestedNamesFollowTheSavesThatReturnedALocation();
    void nothingToSave();
    void rowsAddedWhileTheDialogsAreOpenAreNotWritten();
    void failedSaveLeavesTheOldDocumentWhole();
    void saveIntoAMissingFolderSaysWhy();
    void whatASaveReplaces_data();
    void whatASaveReplaces();
    void failedSavesSayWhy_data();
    void failedSavesSayWhy();
    void opensADocument();
    void savedOpenedAndSavedAgainIsTheSame();
    void aLongCommentLineComesBackWhole();
    void unreadableDocumentLeavesTheListAlone_data();
    void unreadableDocumentLeavesTheListAlone();
    void quitting_data();
    void quitting();
    void closingTheWindowIsTheQuitCommand();
    void clearingTheList();
    void removingOneRow();
    void editingCellsAfterADoubleClick();
    void menus();
    void shortcutsRunTheirCommands();
    void cutCopyPasteInTheCommentField();

private:
    // Fills the list through the window's own buttons instead of adding rows directly, so the run
    // number moves on as it would in use.
    void fillList(int runs);
    // Owns the main window, the commands and the clock the tests read. It is rebuilt for each test
    // and destroyed in cleanup() before the check for leftover windows.
    std::unique_ptr<RunFixture> f;
    std::unique_ptr<QTemporaryDir> dir;
    // The names proposed to the default save provider, one entry per call, in call order. It stays
    // empty when a command stops before the save dialog.
    QStringList suggested;
    // What the default save provider returns. It is read at the moment of the call, so a test may
    // change it between two saves; an empty path stands for a cancelled dialog.
    QString savePath;
    // Counts the calls of the quit handler, which takes the place of ending the program, so the
    // test can go on after a quit.
    int quits = 0;
};

void DocumentCommandsTest::init() {
    f = std::make_unique<RunFixture>();
    dir = std::make_unique<QTemporaryDir>();
    suggested.clear();
    // The folder is new and empty, so "liste" does not exist until a test writes it.
    savePath = dir->filePath(QStringLiteral("liste"));
    quits = 0;
    // Captures this rather than the path, so that later changes to savePath take effect without
    // setting the provider again.
    DocumentDialogs::setSaveProvider([this](const DocumentDialogs::SaveRequest& request) {
        suggested << request.suggestedName;
        return savePath;
    });
    PlatformServices::setQuitHandler([this] { ++quits; });
}

void DocumentCommandsTest::cleanup() {
    // The providers hold this or locals of the finished test by reference, so they are dropped
    // before the next test can call them.
    DocumentDialogs::setSaveProvider({});
    DocumentDialogs::setOpenProvider({});
    DocumentDialogs::setPrintProvider({});
    PlatformServices::setQuitHandler({});
    // The fixture goes first, so that its own main window is not counted below. Whatever is still
    // shown then was left open by the test, and fails it.
    f.reset();
    QCOMPARE(shownWindows(), QStringList());
}

void DocumentCommandsTest::fillList(int runs) {
    for (int i = 0; i < runs; ++i) {
        // The same button starts and stops a run: pressed here it starts one, and pressed again at
        // the end of the loop it stops it. Each turn moves no_de_chrono on by one, so two runs
        // take it from 1 to 3.
        f->press(f->w->bt_depart());
        f->after(1.25);
        f->press(f->w->intermediaire());
        f->after(2);
        f->press(f->w->bt_depart());
    }
}

void DocumentCommandsTest::savesTheListAsADocument() {
    fillList(1);
    const QList<QStringList> rows = f->rows();
    // Read before the save from the fixture's clock, the one the header is compared against. The
    // comparison holds only if that clock does not move while the prompt is answered.
    const QDateTime moment = f->sources->wallClock();
    answerPrompt(QStringLiteral("Course du dimanche"));
    f->commands->_FileSauver_Action();
    // The whole file is rebuilt byte by byte: header, 61 dashes, comment, 62 dashes, then one line
    // per row with its cells joined by tabs. The two rules differ in length by one dash, and the
    // other documents in these tests keep the same counts.
    QByteArray expected = RovuzuDocument::headerLine(WallClock::shortDateText(moment),
                                                     WallClock::shortTimeText(moment))
                              .toUtf8() +
                          "\n" + QByteArray(61, '-') + "\nCourse du dimanche\n" +
                          QByteArray(62, '-') + "\n";
    for (const QStringList& row : rows)
        expected += row.join(u'\t').toUtf8() + "\n";
    QCOMPARE(contentsOf(savePath), expected);
    // The expected bytes above come from headerLine itself, so they would follow a change in it.
    // This literal pins the wording and its UTF-8 encoding separately, \xc3\xa9 being "é".
    QVERIFY(
        contentsOf(savePath).startsWith("Tableau de chronom\xc3\xa9trage cr\xc3\xa9\xc3\xa9 le "));
    QCOMPARE(V::Commentaire_encours, QStringLiteral("Course du dimanche"));
    // The counter starts at 1 and goes up with a save that got a location. The cancelled prompt
    // further down must leave it at 2.
    QCOMPARE(V::no_sauvetage, 2);

    // The next save proposes the confirmed comment.
    whenModalShown([](QWidget* modal) {
        auto* prompt = qobject_cast<fenetre_answer*>(modal);
        QCOMPARE(prompt->EditField1()->toPlainText(), QStringLiteral("Course du dimanche"));
        prompt->PushButton1()->click();
    });
    f->commands->_FileSauver_Action();
    QCOMPARE(V::no_sauvetage, 2);
}

void DocumentCommandsTest::suggestedNamesFollowTheSavesThatReturnedALocation() {
    fillList(1);
    // Both saves go to the same path, so the second replaces the first; only the proposed names
    // matter here.
    for (int i = 0; i < 2; ++i) {
        answerPrompt(QStringLiteral("c"));
        f->commands->_FileSauver_Action();
    }
    savePath.clear(); // the user cancels the save dialog
    answerPrompt(QStringLiteral("annulé ensuite"));
    f->commands->_FileSauver_Action();
    savePath = dir->filePath(QStringLiteral("x"));
    answerPrompt(QStringLiteral("c"));
    f->commands->_FileSauver_Action();
    // The first name has no number, the second has 2. The cancelled dialog was offered 3 but did
    // not use it up, so the next save is offered 3 again.
    QCOMPARE(suggested, (QStringList{"Document VekDuvida", "Document VekDuvida 2",
                                     "Document VekDuvida 3", "Document VekDuvida 3"}));
    QCOMPARE(DocumentCommands::suggestedDocumentName(12), QStringLiteral("Document VekDuvida 12"));
}

void DocumentCommandsTest::nothingToSave() {
    QStringList messages;
    collectMessage(&messages);
    f->commands->_FileSauver_Action();
    QCOMPARE(messages, QStringList{QStringLiteral("Il n'y a rien à sauvegarder!")});
    // The command stops at the message: the save provider was never asked, and the counter keeps
    // its first value.
    QVERIFY(suggested.isEmpty());
    QCOMPARE(V::no_sauvetage, 1);
}

void DocumentCommandsTest::rowsAddedWhileTheDialogsAreOpenAreNotWritten() {
    fillList(1);
    // Counted before the command starts, since the provider below adds one more row to the live
    // list.
    const int rows = f->rows().size();
    DocumentDialogs::setSaveProvider([this](const DocumentDialogs::SaveRequest&) {
        // Stands for a lap that arrives while the save dialog is open. The rows to write must have
        // been copied before this point, or the file would hold one row too many.
        f->w->ListBox1()->rows()->addRow(QStringLiteral("arrivée pendant le dialogue"));
        return savePath;
    });
    // This is "Continuer" with an empty comment, not a cancel, so the command goes on to the save
    // provider.
    answerPrompt(QString());
    f->commands->_FileSauver_Action();
    const RovuzuDocument::Contents back = RovuzuDocument::read(contentsOf(savePath));
    QCOMPARE(int(back.rows.size()), rows);
}

void DocumentCommandsTest::failedSaveLeavesTheOldDocumentWhole() {
    // A full disk, made with a file-size limit: the save fails part-way.
    fillList(30);
    const QByteArray old = "ancien document\n";
    // Written before the limit is set, so that an older document stands at the path and its
    // survival can be checked.
    writeFile(savePath, old);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Going over the size limit raises SIGXFSZ, whose default action ends the process. Once it is
    // ignored, the write fails with an error instead, and the save can report it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without privileges. Thirty runs give a document well over 512 bytes.
    small.rlim_cur = 512;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QStringList messages;
    // Queued in the order the windows appear: the prompt first, then the box that reports the
    // failure.
    answerPrompt(QStringLiteral("trop long pour le disque"));
    collectMessage(&messages);
    f->commands->_FileSauver_Action();
    // Limit and handler are put back before the checks, because a failing QCOMPARE returns at once
    // and would leave the limit on for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(
                 QStringLiteral("Le document « liste » n'a pas pu être enregistré : ")),
             qPrintable(messages[0]));
    QVERIFY2(messages[0].endsWith(QStringLiteral(" : le fichier dépasse la taille permise.")),
             qPrintable(messages[0]));
    QCOMPARE(contentsOf(savePath), old);
    // "liste" must be the only file in the folder, so a temporary file left by the broken save
    // would show here.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("liste")});
    QVERIFY(f->rows().size() > 0);
}

void DocumentCommandsTest::saveIntoAMissingFolderSaysWhy() {
    fillList(1);
    savePath = dir->filePath(QStringLiteral("absent/liste"));
    QStringList messages;
    answerPrompt(QStringLiteral("c"));
    collectMessage(&messages);
    f->commands->_FileSauver_Action();
    QCOMPARE(messages.size(), 1);
    // The message names the document by the last part of its path, without the folder that is
    // missing.
    QVERIFY(messages[0].contains(QStringLiteral("« liste »")));
    QVERIFY(!QFile::exists(savePath));
}

void DocumentCommandsTest::whatASaveReplaces_data() {
    QTest::addColumn<QString>("target");  // a name laid out by FileNodes::layOut
    QTest::addColumn<QString>("written"); // the name that gets the document; "" when refused
    QTest::addColumn<QString>("reason");  // the reason the message gives when refused
    const QString notRegular = QStringLiteral("ce n'est pas un fichier ordinaire");
    const QString folder = QStringLiteral("c'est un dossier");
    QTest::newRow("a link to a device") << "vers-appareil" << "" << notRegular;
    QTest::newRow("a device") << "appareil" << "" << notRegular;
    QTest::newRow("a FIFO") << "tube" << "" << notRegular;
    QTest::newRow("a link to a FIFO") << "vers-tube" << "" << notRegular;
    // Links must be followed to their end, not just one step, before the kind of target is judged.
    QTest::newRow("a link to a link to a FIFO") << "chaine" << "" << notRegular;
    QTest::newRow("a socket") << "prise" << "" << notRegular;
    QTest::newRow("a folder") << "dossier" << "" << folder;
    QTest::newRow("a link to a folder") << "vers-dossier" << "" << folder;
    QTest::newRow("a regular file") << "document" << "document" << "";
    QTest::newRow("a link to a regular file") << "vers-document" << "document" << "";
    // The link itself stays. The document is created under the name it points to, "absent".
    QTest::newRow("a dangling link") << "vers-nulle-part" << "absent" << "";
    QTest::newRow("a new name") << "nouveau" << "nouveau" << "";
    // The temporary file's name must fit beside it too.
    const QString longest(255, u'n');
    QTest::newRow("a new name of 255 bytes") << longest << longest << "";
}

void DocumentCommandsTest::whatASaveReplaces() {
    QFETCH(QString, target);
    QFETCH(QString, written);
    QFETCH(QString, reason);
    // Receives the path of a device node. It is empty when none could be made, and it may lie
    // outside the test folder.
    QString device;
    FileNodes::layOut(dir->path(), &device);
    // The checks inside layOut return only from layOut, so a failure there has to be noticed here
    // before the rest runs on a half-made folder.
    if (QTest::currentTestFailed())
        return;
    // The test on part of the name covers both "appareil" and "vers-appareil".
    if (target.contains(QStringLiteral("appareil")) && device.isEmpty())
        QSKIP("root here may not make a device node, and the system's /dev/null is not risked");
    savePath = target == u"appareil" ? device : dir->filePath(target);
    // A device outside the folder is added to the snapshot by its own path, so that a change to it
    // is noticed as well.
    const QStringList outside =
        device.startsWith(dir->path()) || device.isEmpty() ? QStringList() : QStringList{device};
    const QMap<QString, QString> before = FileNodes::snapshot(dir->path(), outside);
    fillList(1);
    QStringList messages;
    answerPrompt(QStringLiteral("à travers"));
    // Registered for every row, since the refused ones need it. After a save that worked no box
    // has used it, so it is still pending and has to be cleared.
    collectMessage(&messages);
    f->commands->_FileSauver_Action();
    ModalAnswers::instance().clear(); // no message after a save that worked
    QMap<QString, QString> after = FileNodes::snapshot(dir->path(), outside);
    if (!reason.isEmpty()) {
        QCOMPARE(messages,
                 QStringList{QStringLiteral("Le document « %1 » n'a pas pu être enregistré : %2.")
                                 .arg(QFileInfo(savePath).fileName(), reason)});
        // A refusal must not touch the folder at all: same entries, same state, no temporary file.
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(messages, QStringList());
    // Only the written file changed: links, nodes and folders stand as they were, and no
    // temporary file is left beside it.
    const QString writtenPath = dir->filePath(written);
    // The written name is taken out of both maps before they are compared. For "vers-document"
    // that is "document", so the link's own entry is still compared. For a new name the old map
    // has no such entry, and removing it there does nothing.
    after.remove(written);
    QMap<QString, QString> expected = before;
    expected.remove(written);
    QCOMPARE(after, expected);
    const QByteArray bytes = contentsOf(writtenPath);
    QVERIFY2(bytes.startsWith("Tableau de chronom\xc3\xa9trage") &&
                 bytes.contains("\n\xc3\xa0 travers\n"),
             bytes.constData());
    // A replaced document keeps its mode; a new one gets the usual one.
    struct stat info {};
    // lstat does not follow links, so the check below proves that the written name is itself a
    // regular file and not a link to one.
    QCOMPARE(::lstat(QFile::encodeName(writtenPath).constData(), &info), 0);
    QVERIFY(S_ISREG(info.st_mode));
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
    QCOMPARE(info.st_mode & 07777,
             written == u"document" ? mode_t(0640) : FileNodes::newFileMode());
}

void DocumentCommandsTest::failedSavesSayWhy_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("permissions"); // fails through permission bits, which root passes
    QTest::newRow("a missing folder")
        << "absent/liste" << "le fichier ou le dossier n'existe pas" << false;
    // "document" is a regular file here, so a path that goes through it can't be resolved.
    QTest::newRow("a file in place of a folder")
        << "document/liste" << "un élément du chemin n'est pas un dossier" << false;
    // One byte more than the longest name that the tests above save with success.
    QTest::newRow("a name of 256 bytes") << QString(256, u'n') << "le nom est trop long" << false;
    // The limit counts bytes, not characters: 128 times "é" is 256 bytes in UTF-8, although the
    // name is only 128 characters long.
    QTest::newRow("a name of 128 two-byte characters")
        << QString(128, QChar(0x00e9)) << "le nom est trop long" << false;
    QTest::newRow("a link to itself")
        << "boucle" << "trop de liens symboliques dans le chemin" << false;
    QTest::newRow("a read-only folder") << "lecture-seule/liste" << "l'accès est refusé" << true;
    QTest::newRow("a read-only document") << "protege" << "l'accès est refusé" << true;
}

// Real failures, under the C locale the tests run in: the reasons are French all the same,
// and nothing is left behind.
void DocumentCommandsTest::failedSavesSayWhy() {
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QFETCH(bool, permissions);
    // Root passes permission bits, so these rows would save without error and the expected message
    // would never come.
    if (permissions && ::geteuid() == 0)
        QSKIP("permission bits do not stop root");
    QString device;
    FileNodes::layOut(dir->path(), &device);
    if (QTest::currentTestFailed())
        return;
    const QString readOnlyFolder = dir->filePath(QStringLiteral("lecture-seule"));
    const QString readOnlyDocument = dir->filePath(QStringLiteral("protege"));
    QVERIFY(QDir().mkdir(readOnlyFolder));
    // Mode 0555 still lets the folder be listed and entered; only creating a file in it is
    // refused.
    QCOMPARE(::chmod(QFile::encodeName(readOnlyFolder).constData(), 0555), 0);
    writeFile(readOnlyDocument, "gardé\n");
    // The content has to be written before the mode is taken down. The folder around this document
    // stays writable, so the refusal must come from the document's own mode.
    QCOMPARE(::chmod(QFile::encodeName(readOnlyDocument).constData(), 0444), 0);
    // Taken after the read-only folder and document are in place, so that the comparison at the
    // end covers only what the save did.
    const QMap<QString, QString> before = FileNodes::snapshot(dir->path());
    savePath = dir->filePath(target);
    fillList(1);
    QStringList messages;
    answerPrompt(QStringLiteral("c"));
    collectMessage(&messages);
    f->commands->_FileSauver_Action();
    QCOMPARE(messages,
             QStringList{QStringLiteral("Le document « %1 » n'a pas pu être enregistré : %2.")
                             .arg(QFileInfo(savePath).fileName(), reason)});
    QCOMPARE(FileNodes::snapshot(dir->path()), before);
}

void DocumentCommandsTest::opensADocument() {
    const QString path = dir->filePath(QStringLiteral("ancienne"));
    // A document with CRLF line ends. The rows must lose their "\r", so that the third cell of
    // "Tour 1" is empty, while the comment keeps its own and comes back as "abc\r".
    writeFile(path, "Tableau\r\n" + QByteArray(61, '-') + "\r\nabc\r\n" + QByteArray(62, '-') +
                        "\r\nTour 1\t0:01:00:00\t\r\nTour 2\t0:02:00:00\t+  0:01:00:00\r\n");
    fillList(1);
    // Opening replaces the rows from fillList but must leave the number of the current run alone.
    const int run = Window1::instance()->run().state().no_de_chrono;
    DocumentDialogs::setOpenProvider([path] { return path; });
    f->commands->_menfichierMenuouvrir_Action();
    QCOMPARE(f->rows(), (QList<QStringList>{{"Tour 1", "0:01:00:00", ""},
                                            {"Tour 2", "0:02:00:00", "+  0:01:00:00"}}));
    QCOMPARE(V::Commentaire_encours, QStringLiteral("abc\r"));
    QCOMPARE(Window1::instance()->run().state().no_de_chrono, run);
    // Cancelling the dialog changes nothing.
    DocumentDialogs::setOpenProvider([] { return QString(); });
    f->commands->_menfichierMenuouvrir_Action();
    QCOMPARE(f->rows().size(), 2);
}

void DocumentCommandsTest::savedOpenedAndSavedAgainIsTheSame() {
    fillList(2);
    answerPrompt(QStringLiteral("Course du dimanche\nen deux lignes"));
    f->commands->_FileSauver_Action();
    const QByteArray first = contentsOf(savePath);
    // Opened, then saved again with the comment the prompt proposes, as it stands.
    DocumentDialogs::setOpenProvider([this] { return savePath; });
    // The provider returns savePath as it is now, the first document. Only afterwards does
    // savePath move to "encore" for the second save.
    f->commands->_menfichierMenuouvrir_Action();
    savePath = dir->filePath(QStringLiteral("encore"));
    // Confirms without touching the field, so what gets saved is the comment that opening put in
    // the prompt.
    whenModalShown([](QWidget* modal) { qobject_cast<fenetre_answer*>(modal)->PushButton2()->click(); });
    f->commands->_FileSauver_Action();
    const QByteArray second = contentsOf(savePath);
    // Cuts off the first line, which carries a date and time and is no part of what must come back
    // unchanged.
    const auto afterHeader = [](const QByteArray& bytes) { return bytes.mid(bytes.indexOf('\n')); };
    QCOMPARE(afterHeader(second), afterHeader(first));
    QVERIFY(first.contains("\nCourse du dimanche\nen deux lignes\n---"));
}

void DocumentCommandsTest::aLongCommentLineComesBackWhole() {
    // A comment line of 6,100 UTF-16 code units with an emoji (two of them) on the 4,096th and
    // 4,097th, where the comment prompt shows the line broken; a second line after it.
    const QByteArray emoji = "\xF0\x9F\x8F\x81";
    // In bytes the emoji counts four, in UTF-16 units two: 4095 + 2 + 2003 gives the 6,100 checked
    // on the next line.
    const QByteArray longLine = QByteArray(4095, 'a') + emoji + QByteArray(2003, 'b');
    QCOMPARE(QString::fromUtf8(longLine).size(), 6100);
    const QDateTime moment = f->sources->wallClock();
    // Written as a save at this moment writes it, so that the save gives back the same bytes.
    const QString header = RovuzuDocument::headerLine(WallClock::shortDateText(moment),
                                                      WallClock::shortTimeText(moment));
    const QByteArray document = header.toUtf8() + "\n" + QByteArray(61, '-') + "\n" + longLine +
                                "\nsuite " + emoji + "\n" + QByteArray(62, '-') +
                                "\nTour 1\t0:00:01:00\t\nTour 2\t0:00:02:00\t+  0:00:01:00\n";
    const QString opened = dir->filePath(QStringLiteral("ouverte"));
    writeFile(opened, document);
    DocumentDialogs::setOpenProvider([opened] { return opened; });
    f->commands->_menfichierMenuouvrir_Action();
    QCOMPARE(f->rows().size(), 2);

    // "Continuer" from the keyboard, the text left as it is shown.
    int shownLines = 0;
    whenModalShown([&shownLines](QWidget* modal) {
        auto* prompt = qobject_cast<fenetre_answer*>(modal);
        QVERIFY(prompt);
        // Focus arrives only after the window has been activated, so the keys wait until the field
        // has it.
        QTRY_COMPARE(QApplication::focusWidget(), prompt->EditField1());
        shownLines = prompt->EditField1()->document()->blockCount();
        // Two Tabs move from the text field to "Continuer" and Space presses it. The focus widget
        // is asked for again at each key, because each Tab changes it.
        for (int key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space})
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!prompt->isVisible());
    });
    f->commands->_FileSauver_Action();
    // No pending answer means that the prompt was really shown and its handler ran.
    QVERIFY(!ModalAnswers::instance().pending());
    // The long line was shown in two parts, and is saved in one.
    QCOMPARE(shownLines, 4);
    const QByteArray saved = contentsOf(savePath);
    // Sizes come first, so that a lost or added line break shows as two plain numbers.
    QCOMPARE(saved.size(), document.size());
    QVERIFY(saved == document);
}

void DocumentCommandsTest::unreadableDocumentLeavesTheListAlone_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "absent" << "le fichier ou le dossier n'existe pas";
    QTest::newRow("a name of 256 bytes") << QString(256, u'n') << "le nom est trop long";
    QTest::newRow("a folder") << "dossier" << "c'est un dossier";
    // Neither may block the program or feed it without end.
    QTest::newRow("a FIFO") << "tube" << "ce n'est pas un fichier ordinaire";
    QTest::newRow("a link to /dev/zero") << "zero" << "ce n'est pas un fichier ordinaire";
    QTest::newRow("a device") << "/dev/null" << "ce n'est pas un fichier ordinaire";
}

void DocumentCommandsTest::unreadableDocumentLeavesTheListAlone() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QDir(dir->path()).mkdir(QStringLiteral("dossier"));
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever.
    QCOMPARE(::mkfifo(QFile::encodeName(dir->filePath(QStringLiteral("tube"))).constData(), 0600),
             0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir->filePath(QStringLiteral("zero"))));
    fillList(1);
    // A known comment, to show that a failed open leaves it alone along with the rows.
    V::Commentaire_encours = QStringLiteral("gardé");
    const QList<QStringList> before = f->rows();
    // QDir::filePath returns an absolute name as it is, so "/dev/null" is not looked for inside
    // the test folder.
    const QString path = QDir(dir->path()).filePath(name);
    DocumentDialogs::setOpenProvider([path] { return path; });
    QStringList messages;
    collectMessage(&messages);
    f->commands->_menfichierMenuouvrir_Action();
    QCOMPARE(messages.size(), 1);
    // Only the last part of the name is shown: "/dev/null" appears as "null".
    QVERIFY2(messages[0].startsWith(QStringLiteral("Le document « %1 » n'a pas pu être ouvert : ")
                                        .arg(QFileInfo(name).fileName())),
             qPrintable(messages[0]));
    QVERIFY2(messages[0].endsWith(reason + u'.'), qPrintable(messages[0]));
    QCOMPARE(f->rows(), before);
    QCOMPARE(V::Commentaire_encours, QStringLiteral("gardé"));
}

void DocumentCommandsTest::quitting_data() {
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("question");       // 1 "Quitter", 2 "Sauvegarder", 0 none shown
    QTest::addColumn<QString>("prompt");     // "-" cancels the comment prompt
    QTest::addColumn<bool>("dialogReturns"); // the save dialog returns a location
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("written");
    QTest::newRow("empty list: quits at once") << false << 0 << "" << true << true << false;
    // Rows that never reach the save dialog still say it returns a location; the value then plays
    // no part.
    QTest::newRow("Quitter") << true << 1 << "" << true << true << false;
    QTest::newRow("Sauvegarder, Annuler") << true << 2 << "-" << true << false << false;
    QTest::newRow("Sauvegarder, dialog cancelled") << true << 2 << "c" << false << false << false;
    QTest::newRow("Sauvegarder, saved") << true << 2 << "fin" << true << true << true;
}

void DocumentCommandsTest::quitting() {
    QFETCH(bool, rows);
    QFETCH(int, question);
    QFETCH(QString, prompt);
    QFETCH(bool, dialogReturns);
    if (rows)
        fillList(1);
    // An older comment, so that an empty prompt below proves it was not proposed again.
    V::Commentaire_encours = QStringLiteral("ancien");
    if (!dialogReturns)
        savePath.clear();
    if (question) {
        answerQuestion(question);
        if (question == 2) {
            // The prompt starts empty, unlike the save command's.
            whenModalShown([prompt](QWidget* modal) {
                auto* p = qobject_cast<fenetre_answer*>(modal);
                QCOMPARE(p->EditField1()->toPlainText(), QString());
                if (prompt == "-") {
                    p->PushButton1()->click();
                } else {
                    p->EditField1()->setPlainText(prompt);
                    p->PushButton2()->click();
                }
            });
        }
    }
    f->commands->_menfichieritemquitter_Action();
    // QTEST compares with the data column of that name, so "quits" and "written" need no QFETCH.
    QTEST(quits == 1, "quits");
    // The path is built afresh because savePath is empty in the row where the dialog is cancelled.
    QTEST(QFile::exists(dir->filePath(QStringLiteral("liste"))), "written");
    // Quitting never empties the list, whether it goes through or is given up.
    QCOMPARE(f->rows().isEmpty(), !rows);
    if (QFile::exists(savePath))
        QVERIFY(contentsOf(savePath).contains("\nfin\n"));
}

void DocumentCommandsTest::closingTheWindowIsTheQuitCommand() {
    fillList(1);
    // "Sauvegarder" followed by a cancelled prompt gives up the quit, so the close event has to be
    // refused and the window has to stay.
    answerQuestion(2);
    answerPrompt(std::nullopt);
    QCloseEvent close;
    // sendEvent returns only when the event has been handled, questions included, so the result
    // can be checked on the next line.
    QApplication::sendEvent(f->w, &close);
    QVERIFY(!close.isAccepted());
    QCOMPARE(quits, 0);
    QVERIFY(f->w->isVisible());
    answerQuestion(1);
    QCloseEvent again;
    QApplication::sendEvent(f->w, &again);
    QCOMPARE(quits, 1);
}

void DocumentCommandsTest::clearingTheList() {
    QStringList messages;
    // An empty list brings a message and no question, so a message box is awaited here.
    collectMessage(&messages);
    f->press(f->w->efface_liste());
    QCOMPARE(messages, QStringList{QStringLiteral("La liste est déjà vide!")});

    fillList(2);
    const int rows = f->rows().size();
    // "Annuler" is the default button: Return keeps the list.
    whenModalShown([](QWidget* modal) {
        auto* question = qobject_cast<fenetre_message*>(modal);
        QCOMPARE(question->StaticText1()->text(), QStringLiteral("Vraiment effacer la liste?"));
        QCOMPARE(question->PushButton1()->text(), QStringLiteral("Effacer la liste"));
        QCOMPARE(question->PushButton2()->text(), QStringLiteral("Annuler"));
        // Return goes to the widget with the focus, so the test waits until that is one inside the
        // question and not in the main window.
        QTRY_VERIFY(QApplication::focusWidget() &&
                    modal->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    f->press(f->w->efface_liste());
    QCOMPARE(f->rows().size(), rows);
    // Two runs took the number from 1 to 3, and a refused clearing keeps it. The confirmed one
    // below sets it back to 1.
    QCOMPARE(Window1::instance()->run().state().no_de_chrono, 3);

    answerQuestion(1);
    f->press(f->w->efface_liste());
    QVERIFY(f->rows().isEmpty());
    QCOMPARE(Window1::instance()->run().state().no_de_chrono, 1);

    // From the menu during a run: the list empties and the run goes on into it.
    f->press(f->w->bt_depart());
    // During a run the button is disabled, but the menu item still works and asks the same
    // question.
    QVERIFY(!f->w->efface_liste()->isEnabled());
    answerQuestion(1);
    f->w->menu()->EditClear()->trigger();
    QVERIFY(f->rows().isEmpty());
    f->after(1);
    f->press(f->w->intermediaire());
    QCOMPARE(f->rows().size(), 1);
    // Stops the run started above, so that it is not still going when the fixture is destroyed.
    f->press(f->w->bt_depart());
}

void DocumentCommandsTest::removingOneRow() {
    QStringList messages;
    collectMessage(&messages);
    f->w->menu()->meneditionitemeffacerlaligne()->trigger();
    QCOMPARE(messages, QStringList{QStringLiteral("Aucune ligne sélectionnée!")});
    fillList(1);
    const QList<QStringList> before = f->rows();
    // Rows count from 0, so this is the second one.
    f->w->ListBox1()->setSelectedRow(1);
    f->w->menu()->meneditionitemeffacerlaligne()->trigger();
    QList<QStringList> expected = before;
    expected.removeAt(1);
    // The other rows must keep their text exactly; they are not renumbered to close the gap.
    QCOMPARE(f->rows(), expected);
}

void DocumentCommandsTest::editingCellsAfterADoubleClick() {
    fillList(1);
    ListBox* list = f->w->ListBox1();
    const QModelIndex cell = list->rows()->index(1, 1);
    // Cells are locked until they are double-clicked, so a plain click or key can't change a time.
    QVERIFY(!(list->rows()->flags(cell) & Qt::ItemIsEditable));
    // visualRect gives viewport coordinates, which is why the mouse events go to the viewport and
    // not to the list.
    const QPoint where = list->visualRect(cell).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    QVERIFY(list->rows()->flags(cell) & Qt::ItemIsEditable);
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    QTRY_VERIFY(editor && editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("0:00:09:99"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text to the model when Return is handled, so the cell is polled rather
    // than read once.
    QTRY_COMPARE(list->rows()->cell(1, 1), QStringLiteral("0:00:09:99"));
    // The row above must still be locked in all three columns: the double-click does not open the
    // whole list for editing.
    for (int column = 0; column < 3; ++column)
        QVERIFY(!(list->rows()->flags(list->rows()->index(0, column)) & Qt::ItemIsEditable));
}

void DocumentCommandsTest::menus() {
    Menu* menu = f->w->menu();
    // The "&" that marks a menu's keyboard letter is taken out, so that only the visible title is
    // compared.
    QCOMPARE(menu->fichier()->title().remove(u'&'), QStringLiteral("Fichier"));
    QCOMPARE(menu->edition()->title().remove(u'&'), QStringLiteral("Edition"));
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool enabled;
    };
    // One line per item, in the same order as the accessors below, since the two lists are matched
    // by index.
    const Item items[] = {
        {"menfichierMenuouvrir", "Ouvrir une liste", "Ctrl+O", true},
        {"FileSauver", "Sauver la liste", "Ctrl+S", true},
        {"FileExporterCSV", "Exporter en CSV...", "", true},
        {"menfichierImprimer", "Imprimer la liste", "Ctrl+P", true},
        {"menfichieritemquitter", "Quitter", "Ctrl+Q", true},
        {"EditUndo", "Annuler", "Ctrl+Z", false},
        {"EditCut", "Couper", "Ctrl+X", true},
        {"EditCopy", "Copier", "Ctrl+C", true},
        {"EditPaste", "Coller", "Ctrl+V", true},
        {"EditClear", "Effacer la liste", "", true},
        {"meneditionitemeffacerlaligne", "Effacer la ligne", "", true},
        {"meneditionitempref", "Préférences...", "", true},
        {"AppleAproposdeVekDuvida", "A propos de Vek Rovuzu", "", true},
    };
    // In the menus' order; each accessor gives the item of that name.
    const QList<QAction*> accessors{
        menu->menfichierMenuouvrir(), menu->FileSauver(),   menu->FileExporterCSV(),
        menu->menfichierImprimer(),   menu->menfichieritemquitter(), menu->EditUndo(),
        menu->EditCut(),              menu->EditCopy(),     menu->EditPaste(),
        menu->EditClear(),            menu->meneditionitemeffacerlaligne(),
        menu->meneditionitempref(),   menu->AppleAproposdeVekDuvida()};
    // Checked before the loop, which uses an index of items to read accessors and would run past
    // the end if that list were shorter.
    QCOMPARE(accessors.size(), qsizetype(std::size(items)));
    for (size_t i = 0; i < std::size(items); ++i) {
        const Item& item = items[i];
        QAction* action = accessors[qsizetype(i)];
        // The pointer is checked before it is used, and the item's name is printed if it is null.
        QVERIFY2(action, item.name);
        QCOMPARE(action->objectName(), QString::fromLatin1(item.name));
        QCOMPARE(action->text(), QString::fromUtf8(item.caption));
        QCOMPARE(action->shortcut().toString(), QString::fromLatin1(item.shortcut));
        QCOMPARE(action->isEnabled(), item.enabled);
    }
    // actions() counts separators as well, so these totals are not the number of items listed
    // above.
    QCOMPARE(menu->fichier()->actions().size(), 6);
    QCOMPARE(menu->edition()->actions().size(), 10);
}

void DocumentCommandsTest::shortcutsRunTheirCommands() {
    // Each shortcut is typed in the main window, made active again after every dialog.
    auto type = [this](Qt::Key key) {
        QApplication::setActiveWindow(f->w);
        // Shortcuts reach the window only once it is active, and activation may take a moment. A
        // failure here leaves only the lambda.
        QTRY_COMPARE(QApplication::activeWindow(), f->w);
        QTest::keyClick(f->w, key, Qt::ControlModifier);
    };
    QStringList messages;
    // The list is empty throughout this test, so Ctrl+S ends in the message and shows no prompt.
    collectMessage(&messages);
    type(Qt::Key_S);
    QCOMPARE(messages, QStringList{QStringLiteral("Il n'y a rien à sauvegarder!")});
    bool asked = false;
    DocumentDialogs::setOpenProvider([&asked] {
        asked = true;
        // An empty path cancels the opening; the flag alone proves that the command ran.
        return QString();
    });
    type(Qt::Key_O);
    QVERIFY(asked);
    // Ctrl+P also starts with the comment prompt. It is cancelled, and the check that nothing is
    // pending proves that it appeared.
    answerPrompt(std::nullopt);
    type(Qt::Key_P);
    QVERIFY(!ModalAnswers::instance().pending());
    type(Qt::Key_Q);
    // With no rows to lose, Ctrl+Q quits at once, so no answer is queued for it.
    QCOMPARE(quits, 1);
}

void DocumentCommandsTest::cutCopyPasteInTheCommentField() {
    QLineEdit* field = f->w->Commentaire();
    field->setText(QStringLiteral("tour rapide"));
    field->setFocus();
    QApplication::setActiveWindow(f->w);
    // The menu commands are triggered only once the field has the focus, so that they find it as
    // the field to act on.
    QTRY_COMPARE(QApplication::focusWidget(), field);
    field->setSelection(0, 4);
    f->w->menu()->EditCopy()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("tour"));
    // The arguments are start and length: 7 characters from position 4 are " rapide" with its
    // leading space, which leaves "tour" behind.
    field->setSelection(4, 7);
    f->w->menu()->EditCut()->trigger();
    QCOMPARE(field->text(), QStringLiteral("tour"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" rapide"));
    // Pasting at the start puts the cut text before "tour" and gives " rapidetour", which shows
    // that the leading space was kept.
    field->setCursorPosition(0);
    f->w->menu()->EditPaste()->trigger();
    QCOMPARE(field->text(), QStringLiteral(" rapidetour"));
}

// Builds the main function with a QApplication, which the widgets need. The .moc file is included
// below because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(DocumentCommandsTest)
#include "tst_document_commands.moc"
