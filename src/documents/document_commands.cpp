// Saving, quitting with a save offer, and opening timing-list documents.
#include "documents/document_commands.h"

#include "core/Variables_globales.h"
#include "core/clock_sources.h"
#include "core/rovuzu_document.h"
#include "core/row_list_model.h"
#include "desktop/platform_services.h"
#include "dialogs/Fonctions_fenetres_divreses.h"
#include "dialogs/message_box.h"
#include "documents/document_dialogs.h"
#include "documents/document_files.h"

#include <QDir>
#include <QFileInfo>

using namespace Variables_globales;
using Fonctions_fenetres_divreses::Type_answer;
using Fonctions_fenetres_divreses::type_message;

namespace {

const QString commentPrompt = QStringLiteral("Entrez un commentaire pour votre chronométrage.");

// Takes the moment as a parameter so that a command can stamp the document with the time it was
// started, not the time its dialogs were finished.
QString headerFor(const QDateTime& moment) {
    return RovuzuDocument::headerLine(WallClock::shortDateText(moment),
                                      WallClock::shortTimeText(moment));
}

bool writeDocument(QWidget* parent, const QString& path, const QString& header,
                   const QString& comment, const RowStore& rows) {
    return DocumentCommands::saveChosenFile(parent, path,
                                            RovuzuDocument::write(header, comment, rows));
}

} // namespace

bool DocumentCommands::saveChosenFile(QWidget* parent, const QString& path,
                                      const QByteArray& bytes) {
    // writeWhole reports through its text: an empty reason means the file was written.
    const QString reason = DocumentFiles::writeWhole(path, bytes);
    if (reason.isEmpty())
        return true;
    // The two-argument arg() fills both places in one pass, so a file name that itself contains
    // "%2" is left as it is.
    showModalWarning(parent, QStringLiteral("Le document « %1 » n'a pas pu être enregistré : %2.")
                                 .arg(QFileInfo(path).fileName(), reason));
    return false;
}

// With no current document and no_sauvetage at 2 this gives "Document VekDuvida 2.csv", without a
// folder.
QString DocumentCommands::suggestedCsvName() {
    if (currentDocumentPath.isEmpty())
        return suggestedDocumentName(no_sauvetage) + QStringLiteral(".csv");
    const QFileInfo document(currentDocumentPath);
    const QString suffix = document.suffix().toLower();
    // Other suffixes stay, since a dot may belong to the name: "Tour 1.5" becomes "Tour 1.5.csv",
    // while "Tour 1.5.TXT" also becomes "Tour 1.5.csv" because the suffix is compared in lower
    // case.
    const QString name =
        suffix == u"txt" || suffix == u"csv" ? document.completeBaseName() : document.fileName();
    return document.dir().filePath(name + QStringLiteral(".csv"));
}

QString DocumentCommands::suggestedDocumentName(qint32 saveNumber) {
    const QString base = QStringLiteral("Document VekDuvida");
    return saveNumber == 1 ? base : base + u' ' + QString::number(saveNumber);
}

void Methodes::Demande_sauver(QWidget* parent, const RowListModel& list) {
    // Taken before any dialog opens, so the header carries the time of the command however long
    // the user spends on the prompts.
    const QDateTime now = WallClock::now();
    if (list.count() == 0) {
        showModalMessage(parent, QStringLiteral("Il n'y a rien à sauvegarder!"));
        return;
    }
    // Rows added while the dialogs are open are not written.
    const RowStore rows = RovuzuDocument::rowsOf(list, list.count());
    // Proposes the list's present comment. Cancelling returns before any shared state has changed.
    const std::optional<QString> comment =
        Type_answer(commentPrompt, Commentaire_encours, QStringLiteral("Annuler"),
                    QStringLiteral("Continuer"), QString(), 1, 0);
    if (!comment)
        return;
    // Stored before the location is chosen, so the comment is kept even when the save is then
    // cancelled or fails.
    Commentaire_encours = *comment; // the list's comment from now on
    const QString path = DocumentDialogs::chooseSaveLocation(
        parent, DocumentCommands::suggestedDocumentName(no_sauvetage));
    if (path.isEmpty())
        return;
    // Counts a save as soon as a location is chosen, whatever the write then gives: after a first
    // save proposed as "Document VekDuvida", the next proposal is "Document VekDuvida 2".
    ++no_sauvetage;
    // The path becomes the current document after a successful write, because suggestedCsvName()
    // builds its proposal from it. After a failure the earlier path stays.
    if (writeDocument(parent, path, headerFor(now), *comment, rows))
        currentDocumentPath = path;
}

// True means the program may end: the list is empty, the user declined to save, or the document
// was written. Cancelling at any stage, or a failed write, gives false and the program runs on.
bool DocumentCommands::offerToSaveBeforeQuitting(QWidget* parent, const RowListModel& list) {
    const QDateTime now = WallClock::now();
    if (list.count() == 0)
        return true;
    // Both buttons have consequences here, the first giving up the list and the second starting a
    // save, so Escape is tied to neither and comes back as Unanswered.
    const Answer answer = type_message(QStringLiteral("Voulez-vous sauvegarder la liste en cours?"),
                                       QStringLiteral("Quitter"), QStringLiteral("Sauvegarder"),
                                       QString(), 3, 2, EscapeAnswer::Neither);
    // Escape or the close box: neither quitting nor saving, the program runs on.
    if (answer == Answer::Unanswered)
        return false;
    if (answer == Answer::FirstButton)
        return true;
    // Copied once the question is answered and before the next two dialogs, so what is written is
    // the list as it stood when the user chose to save.
    const RowStore rows = RovuzuDocument::rowsOf(list, list.count());
    const std::optional<QString> comment =
        Type_answer(commentPrompt, QString(), QStringLiteral("Annuler"),
                    QStringLiteral("Continuer"), QString(), 1, 0);
    if (!comment)
        return false;
    Commentaire_encours = *comment;
    const QString path =
        DocumentDialogs::chooseSaveLocation(parent, suggestedDocumentName(no_sauvetage));
    if (path.isEmpty())
        return false;
    // A document that could not be written keeps the program, and the list, on screen.
    if (!writeDocument(parent, path, headerFor(now), *comment, rows))
        return false;
    currentDocumentPath = path;
    return true;
}

void DocumentCommands::quit(QWidget* parent, const RowListModel& list) {
    if (offerToSaveBeforeQuitting(parent, list))
        PlatformServices::quitApplication();
}

void DocumentCommands::openList(QWidget* parent, RowListModel* list) {
    const QString path = DocumentDialogs::chooseOpenLocation(parent);
    if (path.isEmpty())
        return;
    // The whole document is read first: one that cannot be read leaves the list as it was.
    auto result = DocumentFiles::readWhole(path);
    // get_if gives null when the result holds bytes instead of a failure. Returning here on
    // failure is what makes the std::get below valid.
    if (auto* failure = std::get_if<DocumentFiles::ReadFailure>(&result)) {
        showModalWarning(parent, QStringLiteral("Le document « %1 » n'a pas pu être ouvert : %2.")
                                     .arg(QFileInfo(path).fileName(), failure->reason));
        return;
    }
    RovuzuDocument::Contents contents = RovuzuDocument::read(std::get<QByteArray>(result));
    // The rows are moved into the list; the comment is a separate member of contents and can still
    // be read afterwards.
    list->replaceAllRows(std::move(contents.rows));
    // Comment and path now follow the opened document, so the next save proposes its comment and a
    // CSV export proposes a name beside it.
    Commentaire_encours = contents.comment;
    currentDocumentPath = path;
}
