#pragma once

class QObject;

// SIGTERM, SIGINT and SIGHUP end the program through its event loop, as a quit does, so the
// close-time save still runs when the desktop or a terminal asks the program to end.
namespace TerminationSignals {

void quitOnTermination(QObject* parent);

} // namespace TerminationSignals
