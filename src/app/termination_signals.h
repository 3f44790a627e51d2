#pragma once

class QObject;

#include <functional>

// SIGTERM, SIGINT and SIGHUP are handled in the event loop (a nested one of a modal dialog
// too), so that the program ends its own way when the desktop or a terminal asks it to.
namespace TerminationSignals {

// Runs endProgram, on the event thread, at the first of these signals.
void quitOnTermination(QObject* parent, std::function<void()> endProgram);

} // namespace TerminationSignals
