#include "app/command_line.h"

namespace CommandLine {

Parsed parse(const QStringList& arguments, bool toolkitOptionsRemain) {
    Parsed parsed;
    for (const QString& argument : arguments) {
        if (argument == u"--help" || argument == u"-h")
            return {Action::Help, false, {}};
        if (argument == u"--version")
            return {Action::Version, false, {}};
        if (argument == u"--preferences") {
            parsed.preferences = true;
            continue;
        }
        // Before the toolkit has taken its own options (-platform offscreen, --display :1 ...),
        // nothing else can be told apart from them.
        if (toolkitOptionsRemain)
            continue;
        const QString what = argument.startsWith(u'-') ? QStringLiteral("option inconnue")
                                                       : QStringLiteral("argument inattendu");
        parsed.action = Action::Error;
        parsed.error = QStringLiteral("vek-rovuzu : %1 « %2 »\nEssayez « vek-rovuzu --help » "
                                      "pour la liste des options.\n")
                           .arg(what, argument);
        return parsed;
    }
    return parsed;
}

QString helpText() {
    return QStringLiteral(
        "Utilisation : vek-rovuzu [OPTION]\n"
        "Chronomètre et timer avec la liste des temps intermédiaires.\n"
        "\n"
        "Options :\n"
        "  --preferences  ouvre les préférences, dans le programme déjà lancé s'il y en a un\n"
        "  -h, --help     affiche cette aide et termine\n"
        "  --version      affiche la version et termine\n");
}

QString versionText() {
    return QStringLiteral("Vek Rovuzu 1.4\n");
}

} // namespace CommandLine
