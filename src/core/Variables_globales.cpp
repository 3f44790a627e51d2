#include "core/Variables_globales.h"

namespace Variables_globales {

double depart_micro = 0;
double temps_precedent = 0;
double Temps_nouveau = 0;
qint32 no_de_intermediaire = 0;
double depart_timer = 0;
double temps_timer = 0;
qint32 no_de_chrono = 0;
bool demande_message_ou_pas = false;
double pour_pause = 0;
QString pref_texte_timer;
bool mode_timer = false;
qint32 no_sauvetage = 0;
QString Commentaire_encours;
QString currentDocumentPath;
bool voir_ecarts = false;
bool pref_tips = false;
qint32 coord_win1_top = 0;
qint32 coord_win1_left = 0;
qint32 coord_win1_hauteur = 0;
qint32 coord_win1_largeur = 0;

void clearAll() {
    depart_micro = 0;
    temps_precedent = 0;
    Temps_nouveau = 0;
    no_de_intermediaire = 0;
    depart_timer = 0;
    temps_timer = 0;
    no_de_chrono = 0;
    demande_message_ou_pas = false;
    pour_pause = 0;
    pref_texte_timer.clear();
    mode_timer = false;
    no_sauvetage = 0;
    Commentaire_encours.clear();
    currentDocumentPath.clear();
    voir_ecarts = false;
    pref_tips = false;
    coord_win1_top = 0;
    coord_win1_left = 0;
    coord_win1_hauteur = 0;
    coord_win1_largeur = 0;
}

} // namespace Variables_globales
