#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QWidget;
class RowListModel;

// The commands on timing-list documents. Each takes the window its dialogs and messages stand
// in front of, and the list it works on.
namespace Methodes {

// The save command: asks for the comment, offers a name, writes the timing-list document.
void Demande_sauver(QWidget* parent, const RowListModel& list);

} // namespace Methodes

namespace DocumentCommands {

// "Document VekDuvida", then "Document VekDuvida 2", "… 3" …
QString suggestedDocumentName(qint32 saveNumber);

// The name the CSV export proposes: the document last saved or opened with ".csv" (in place of
// a ".txt"), next to it; before any, the save command's next name with ".csv".
QString suggestedCsvName();

// Writes a file the user chose through the atomic save; on failure tells the user why, in
// front of parent, and returns false.
bool saveChosenFile(QWidget* parent, const QString& path, const QByteArray& bytes);

// The quit command's save offer; true when the application is to quit.
bool offerToSaveBeforeQuitting(QWidget* parent, const RowListModel& list);
// The quit command: the save offer, then the end of the program unless the user stays.
void quit(QWidget* parent, const RowListModel& list);

// "Ouvrir une liste": the chosen document replaces the list, once read whole.
void openList(QWidget* parent, RowListModel* list);

// "Exporter en CSV...": the list written for a French spreadsheet where the user chooses.
void exportCsv(QWidget* parent, const RowListModel& list);

} // namespace DocumentCommands
