/*
 * Holds the current document's shared state; a variable added here needs its reset in clearAll.
 */
#include "core/Variables_globales.h"

namespace Variables_globales {

qint32 no_sauvetage = 0;
QString Commentaire_encours;
QString currentDocumentPath;

void clearAll() {
    no_sauvetage = 0;
    Commentaire_encours.clear();
    currentDocumentPath.clear();
}

} // namespace Variables_globales
