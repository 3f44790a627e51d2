#pragma once

#include <QString>
#include <QtGlobal>

// Application-wide settings and document state, read and written by name. The state of a
// run is the run's own (core/timing_run.h).
namespace Variables_globales {

extern bool demande_message_ou_pas; // ask for the alert message at each Timer start
extern QString pref_texte_timer;    // alert message shown when a countdown ends
extern qint32 no_sauvetage;         // number in the next suggested document name
extern QString Commentaire_encours; // comment of the current list
extern QString currentDocumentPath; // the document last saved or opened, empty before any
extern bool voir_ecarts;            // show the difference column
extern bool pref_tips;              // show the main window's help tags

// Zero, false or empty for every variable: the state of a process that has just started.
void clearAll();

} // namespace Variables_globales
