#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Methodes {

// The save command: asks for the comment, offers a name, writes the timing-list document.
void Demande_sauver();

} // namespace Methodes

namespace DocumentCommands {

// "Document VekDuvida", then "Document VekDuvida 2", "… 3" …
QString suggestedDocumentName(qint32 saveNumber);

// The name the CSV export proposes: the document last saved or opened with ".csv" (in place of
// a ".txt"), next to it; before any, the save command's next name with ".csv".
QString suggestedCsvName();

// Writes a file the user chose through the atomic save; on failure tells the user why, in
// front of the main window, and returns false.
bool saveChosenFile(const QString& path, const QByteArray& bytes);

// The quit command's save offer; true when the application is to quit.
bool offerToSaveBeforeQuitting();

} // namespace DocumentCommands
