#pragma once

#include <QString>
#include <QtGlobal>

// Application-wide timing state: one flat set of variables that every module reads and
// writes by name. Counter readings are microseconds of the monotonic counter, as doubles.
namespace Variables_globales {

extern double depart_micro;         // origin of the running time (counter reading)
extern double temps_precedent;      // reading of the previous recorded time
extern double Temps_nouveau;        // most recent reading taken for a running-time text
extern qint32 no_de_intermediaire;  // number of the next intermediate time
extern double depart_timer;         // countdown length of the current run, seconds
extern double temps_timer;          // remaining countdown as last computed, seconds
extern qint32 no_de_chrono;         // run number written into start, stop and end rows
extern bool demande_message_ou_pas; // ask for the alert message at each Timer start
extern double pour_pause;           // pause-start reading, then the pause's length
extern QString pref_texte_timer;    // alert message shown when a countdown ends
extern bool mode_timer;             // true in Timer mode, false in Chronomètre mode
extern qint32 no_sauvetage;         // number in the next suggested document name
extern QString Commentaire_encours; // comment of the current list
extern QString currentDocumentPath; // the document last saved or opened, empty before any
extern bool voir_ecarts;            // show the difference column
extern bool pref_tips;              // show the main window's help tags
extern qint32 coord_win1_top;       // main window geometry, kept between runs
extern qint32 coord_win1_left;
extern qint32 coord_win1_hauteur;
extern qint32 coord_win1_largeur;

// Zero, false or empty for every variable: the state of a process that has just started.
void clearAll();

} // namespace Variables_globales
