#pragma once

#include <QString>
#include <QtGlobal>

// The state of the document being worked on, read and written by name. The state of a run is
// the run's own (core/timing_run.h); the user's preferences are one value
// (core/user_preferences.h).
namespace Variables_globales {

extern qint32 no_sauvetage;         // number in the next suggested document name
extern QString Commentaire_encours; // comment of the current list
extern QString currentDocumentPath; // the document last saved or opened, empty before any

// Zero, false or empty for every variable: the state of a process that has just started.
void clearAll();

} // namespace Variables_globales
