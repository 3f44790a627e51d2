#pragma once

#include <QString>
#include <QtGlobal>

namespace Methodes {

// The save command: asks for the comment, offers a name, writes the timing-list document.
void Demande_sauver();

} // namespace Methodes

namespace DocumentCommands {

// "Document VekDuvida", then "Document VekDuvida 2", "… 3" …
QString suggestedDocumentName(qint32 saveNumber);

// The quit command's save offer; true when the application is to quit.
bool offerToSaveBeforeQuitting();

} // namespace DocumentCommands
