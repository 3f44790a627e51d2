#include "core/Variables_globales.h"

namespace Variables_globales {

bool demande_message_ou_pas = false;
QString pref_texte_timer;
qint32 no_sauvetage = 0;
QString Commentaire_encours;
QString currentDocumentPath;
bool voir_ecarts = false;
bool pref_tips = false;

void clearAll() {
    demande_message_ou_pas = false;
    pref_texte_timer.clear();
    no_sauvetage = 0;
    Commentaire_encours.clear();
    currentDocumentPath.clear();
    voir_ecarts = false;
    pref_tips = false;
}

} // namespace Variables_globales
