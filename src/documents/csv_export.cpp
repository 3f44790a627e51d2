// The timing list exported for spreadsheets.
#include "core/list_texts.h"
#include "dialogs/message_box.h"
#include "documents/document_commands.h"
#include "documents/document_dialogs.h"
#include "main_window/Window1.h"
#include "main_window/list_box.h"

bool Window1::_FileExporterCSV_Action() {
    const RowListModel* rows = ListBox1()->rows();
    if (rows->count() == 0) {
        showModalMessage(this, QStringLiteral("Il n'y a rien à sauvegarder!"));
        return false;
    }
    const QString path =
        DocumentDialogs::chooseCsvExportLocation(this, DocumentCommands::suggestedCsvName());
    if (path.isEmpty())
        return false;
    DocumentCommands::saveChosenFile(path, ListTexts::csvBytes(*rows));
    return false;
}
