// Saving, quitting with a save offer, and opening timing-list documents.
#include "documents/document_commands.h"

#include "core/Variables_globales.h"
#include "core/clock_sources.h"
#include "core/rovuzu_document.h"
#include "desktop/platform_services.h"
#include "dialogs/Fonctions_fenetres_divreses.h"
#include "dialogs/fenetre_answer.h"
#include "dialogs/fenetre_message.h"
#include "dialogs/message_box.h"
#include "documents/document_dialogs.h"
#include "documents/document_files.h"
#include "main_window/Window1.h"
#include "main_window/list_box.h"

#include <QDir>
#include <QFileInfo>

using namespace Variables_globales;
using Fonctions_fenetres_divreses::Type_answer;
using Fonctions_fenetres_divreses::type_message;

namespace {

const QString commentPrompt = QStringLiteral("Entrez un commentaire pour votre chronométrage.");

RowListModel* listRows() {
    return Window1::instance()->ListBox1()->rows();
}

QString headerFor(const QDateTime& moment) {
    return RovuzuDocument::headerLine(WallClock::shortDateText(moment),
                                      WallClock::shortTimeText(moment));
}

bool writeDocument(const QString& path, const QString& header, const QString& comment,
                   const RowStore& rows) {
    return DocumentCommands::saveChosenFile(path, RovuzuDocument::write(header, comment, rows));
}

} // namespace

bool DocumentCommands::saveChosenFile(const QString& path, const QByteArray& bytes) {
    const QString reason = DocumentFiles::writeWhole(path, bytes);
    if (reason.isEmpty())
        return true;
    showModalWarning(Window1::instance(),
                     QStringLiteral("Le document « %1 » n'a pas pu être enregistré : %2.")
                         .arg(QFileInfo(path).fileName(), reason));
    return false;
}

QString DocumentCommands::suggestedCsvName() {
    if (currentDocumentPath.isEmpty())
        return suggestedDocumentName(no_sauvetage) + QStringLiteral(".csv");
    const QFileInfo document(currentDocumentPath);
    const QString suffix = document.suffix().toLower();
    const QString name =
        suffix == u"txt" || suffix == u"csv" ? document.completeBaseName() : document.fileName();
    return document.dir().filePath(name + QStringLiteral(".csv"));
}

QString DocumentCommands::suggestedDocumentName(qint32 saveNumber) {
    const QString base = QStringLiteral("Document VekDuvida");
    return saveNumber == 1 ? base : base + u' ' + QString::number(saveNumber);
}

void Methodes::Demande_sauver() {
    const QDateTime now = WallClock::now();
    Window1* window = Window1::instance();
    if (listRows()->count() == 0) {
        showModalMessage(window, QStringLiteral("Il n'y a rien à sauvegarder!"));
        return;
    }
    // Rows added while the dialogs are open are not written.
    const RowStore rows =
        RovuzuDocument::rowsOf(*listRows(), listRows()->count());
    const QString comment =
        Type_answer(commentPrompt, Commentaire_encours, QStringLiteral("Annuler"),
                    QStringLiteral("Continuer"), QString(), 1, 0);
    if (!fenetre_answer::instance()->OK)
        return;
    const QString path = DocumentDialogs::chooseSaveLocation(
        window, DocumentCommands::suggestedDocumentName(no_sauvetage));
    if (path.isEmpty())
        return;
    ++no_sauvetage;
    if (writeDocument(path, headerFor(now), comment, rows))
        currentDocumentPath = path;
}

bool DocumentCommands::offerToSaveBeforeQuitting() {
    const QDateTime now = WallClock::now();
    if (listRows()->count() == 0)
        return true;
    type_message(QStringLiteral("Voulez-vous sauvegarder la liste en cours?"),
                 QStringLiteral("Quitter"), QStringLiteral("Sauvegarder"), QString(), 3, 2,
                 EscapeAnswer::Neither);
    // Escape or the close box: neither quitting nor saving, the program runs on.
    if (fenetre_message::instance()->leftUnanswered())
        return false;
    if (!fenetre_message::instance()->OK)
        return true;
    const RowStore rows =
        RovuzuDocument::rowsOf(*listRows(), listRows()->count());
    const QString comment = Type_answer(commentPrompt, QString(), QStringLiteral("Annuler"),
                                        QStringLiteral("Continuer"), QString(), 1, 0);
    if (!fenetre_answer::instance()->OK)
        return false;
    const QString path = DocumentDialogs::chooseSaveLocation(Window1::instance(),
                                                             suggestedDocumentName(no_sauvetage));
    if (path.isEmpty())
        return false;
    // A document that could not be written keeps the program, and the list, on screen.
    if (!writeDocument(path, headerFor(now), comment, rows))
        return false;
    currentDocumentPath = path;
    return true;
}

bool Window1::_FileSauver_Action() {
    Methodes::Demande_sauver();
    return false;
}

bool Window1::_menfichieritemquitter_Action() {
    if (DocumentCommands::offerToSaveBeforeQuitting())
        PlatformServices::quitApplication();
    return false;
}

bool Window1::_menfichierMenuouvrir_Action() {
    const QString path = DocumentDialogs::chooseOpenLocation(this);
    if (path.isEmpty())
        return false;
    // The whole document is read first: one that cannot be read leaves the list as it was.
    auto result = DocumentFiles::readWhole(path);
    if (auto* failure = std::get_if<DocumentFiles::ReadFailure>(&result)) {
        showModalWarning(this, QStringLiteral("Le document « %1 » n'a pas pu être ouvert : %2.")
                                   .arg(QFileInfo(path).fileName(), failure->reason));
        return false;
    }
    RovuzuDocument::Contents contents = RovuzuDocument::read(std::get<QByteArray>(result));
    listRows()->replaceAllRows(std::move(contents.rows));
    Commentaire_encours = contents.comment;
    currentDocumentPath = path;
    return false;
}
