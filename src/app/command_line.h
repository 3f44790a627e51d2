#pragma once

#include <QString>
#include <QStringList>

// The program's command line: --help and --version print and end, --preferences opens the
// preferences (through the program already running when there is one).
namespace CommandLine {

enum class Action { Run, Help, Version, Error };

struct Parsed {
    Action action = Action::Run;
    bool preferences = false;
    QString error; // with Action::Error, the French message
};

// Reads the arguments that follow the program's name. With toolkitOptionsRemain (before the
// toolkit has taken its own options), only --help and --version are looked for.
Parsed parse(const QStringList& arguments, bool toolkitOptionsRemain);

QString helpText();
QString versionText();

} // namespace CommandLine
