#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The program's command line: --help and --version print and end, --preferences opens the
// preferences (through the program already running when there is one). --depart,
// --intermediaire [COMMENTAIRE], --pause and --initialiser press a run button of the running
// program (started first when there is none); --etat prints the run's state line.
namespace CommandLine {

enum class Action { Run, Help, Version, Error };

struct Parsed {
    Action action = Action::Run;
    bool preferences = false;
    QString runAction;              // "depart", "intermediaire", "pause", "initialiser" or empty
    std::optional<QString> comment; // --intermediaire's comment
    bool status = false;            // --etat
    QString error;                  // with Action::Error, the French message
    // Given among the toolkit's options (before the toolkit has taken them), else empty.
    QString platform;
    QString display;
};

// Reads the arguments that follow the program's name. With toolkitOptionsRemain (before the
// toolkit has taken its own options), the toolkit's options and their values are passed over,
// so that anything else is refused before a display is needed.
Parsed parse(const QStringList& arguments, bool toolkitOptionsRemain);

QString helpText();
QString versionText();

} // namespace CommandLine
