// The timing list exported for spreadsheets.
#include "core/list_texts.h"
#include "core/row_list_model.h"
#include "dialogs/message_box.h"
#include "documents/document_commands.h"
#include "documents/document_dialogs.h"

void DocumentCommands::exportCsv(QWidget* parent, const RowListModel& list) {
    if (list.count() == 0) {
        showModalMessage(parent, QStringLiteral("Il n'y a rien à sauvegarder!"));
        return;
    }
    const QString path = DocumentDialogs::chooseCsvExportLocation(parent, suggestedCsvName());
    if (path.isEmpty())
        return;
    // The bytes are built after the dialog closes, from the list as it then stands.
    // currentDocumentPath and no_sauvetage stay unchanged, so an export does not become the list's
    // document.
    saveChosenFile(parent, path, ListTexts::csvBytes(list));
}
