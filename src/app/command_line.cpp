/*
 * Turns the argument list into a Parsed value in one pass from left to right, and supplies the
 * fixed French texts for help and version. Nothing is printed here: the caller acts on the result.
 * Help, version and errors end the pass at once, so later arguments go unread, while the other
 * options add up in the same result.
 */
#include "app/command_line.h"

namespace CommandLine {

namespace {
// The options the toolkit (its application object and its X11 and Wayland window systems)
// takes for itself, with one dash or two.
const QStringList toolkitOptionsWithValue{"platform",        "platformpluginpath",
                                          "platformtheme",   "plugin",
                                          "qwindowgeometry", "geometry",
                                          "qwindowtitle",    "title",
                                          "qwindowicon",     "icon",
                                          "display",         "name",
                                          "session",         "style",
                                          "stylesheet",      "visual"};
// These take no value, so parse never consumes the argument after one of them.
const QStringList toolkitFlags{"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// The option's name without its dashes, and the value given after '=' (absent without one).
QString toolkitOptionName(const QString& argument, QString* inlineValue) {
    // "-display" and "--display" both give "display".
    QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    // A null inlineValue means that there was no '='; parse relies on this to tell "-style" from
    // "-style=fusion".
    if (const qsizetype equals = name.indexOf(u'='); equals > 0) {
        *inlineValue = name.mid(equals + 1);
        name.truncate(equals);
    }
    return name;
}
} // namespace

// The program's own options are tested before the toolkit's, and an option that takes a value
// advances i itself. For --intermediaire "tour 1" --etat, index 0 also consumes index 1, and the
// loop resumes at 2.
Parsed parse(const QStringList& arguments, bool toolkitOptionsRemain) {
    Parsed parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Returns a new Parsed, dropping what was gathered: "--preferences --help" leaves
        // preferences false.
        if (argument == u"--help" || argument == u"-h")
            return {.action = Action::Help};
        if (argument == u"--version")
            return {.action = Action::Version};
        if (argument == u"--preferences") {
            parsed.preferences = true;
            continue;
        }
        if (argument == u"--etat") {
            parsed.status = true;
            continue;
        }
        // Cut before the prefix is known, so the test for "--" below must stay: "xxpause" would
        // also give "pause".
        const QString name = argument.mid(2);
        if (argument.startsWith(u"--") && (name == u"depart" || name == u"intermediaire" ||
                                           name == u"pause" || name == u"initialiser")) {
            // Repeating one action is accepted and still means one press; "--depart --pause" is an
            // error.
            if (!parsed.runAction.isEmpty() && parsed.runAction != name) {
                parsed.action = Action::Error;
                parsed.error = QStringLiteral("vek-rovuzu : une seule action à la fois (« --%1 » "
                                              "et « %2 »)\n")
                                   .arg(parsed.runAction, argument);
                return parsed;
            }
            // Only two dashes mark an option here: "-3" becomes the comment, "--etat" gets its own
            // turn. Without a comment the optional stays unset, unlike an empty comment given
            // explicitly.
            parsed.runAction = name;
            // The comment is the next argument, unless it is an option.
            if (name == u"intermediaire" && i + 1 < arguments.size() &&
                !arguments.at(i + 1).startsWith(u"--"))
                parsed.comment = arguments.at(++i);
            continue;
        }
        // Before the toolkit has taken its own options (-platform offscreen, --display :1 ...).
        if (toolkitOptionsRemain && argument.startsWith(u'-')) {
            QString value;
            const QString name = toolkitOptionName(argument, &value);
            // A flag with a value, such as "-sync=1", matches neither table and ends as an unknown
            // option.
            if (toolkitFlags.contains(name) && value.isNull())
                continue;
            // Only the style takes its value after '=' as well.
            const bool valueAllowedHere =
                value.isNull() || name == u"style" || name == u"stylesheet";
            if (toolkitOptionsWithValue.contains(name) && valueAllowedHere) {
                // The next argument is taken whatever it looks like, even with a leading dash.
                // When there is none, the option is still accepted and its value stays null.
                if (value.isNull() && i + 1 < arguments.size())
                    value = arguments.at(++i);
                // Other values are skipped; of repeated ones, the last wins.
                if (name == u"platform")
                    parsed.platform = value;
                else if (name == u"display")
                    parsed.display = value;
                continue;
            }
        }
        const QString what = argument.startsWith(u'-') ? QStringLiteral("option inconnue")
                                                       : QStringLiteral("argument inattendu");
        parsed.action = Action::Error;
        // Both texts go through a single arg call, so a "%1" typed by the user is shown as it is.
        parsed.error = QStringLiteral("vek-rovuzu : %1 « %2 »\nEssayez « vek-rovuzu --help » "
                                      "pour la liste des options.\n")
                           .arg(what, argument);
        return parsed;
    }
    // An empty list arrives here too, as a plain Run.
    return parsed;
}

// Written by hand, apart from parse: an option added there must be added here as well.
QString helpText() {
    return QStringLiteral(
        "Utilisation : vek-rovuzu [OPTION]\n"
        "Chronomètre et timer avec la liste des temps intermédiaires.\n"
        "\n"
        "Options :\n"
        "  --preferences  ouvre les préférences, dans le programme déjà lancé s'il y en a un\n"
        "  --depart       presse « Départ » (ou « Stop ») du programme lancé\n"
        "  --intermediaire [COMMENTAIRE]\n"
        "                 enregistre un temps intermédiaire, avec ce commentaire s'il est donné\n"
        "  --pause        presse « Pause » (ou « Reprendre »)\n"
        "  --initialiser  presse « Initialiser »\n"
        "                 Ces quatre actions sont datées du lancement de la commande ; sans\n"
        "                 programme lancé, elles le lancent d'abord.\n"
        "  --etat         affiche l'état du chronomètre sur une ligne : phase, mode, temps\n"
        "                 affiché, numéro du chronométrage (état 3 sans programme lancé)\n"
        "  -h, --help     affiche cette aide et termine\n"
        "  --version      affiche la version et termine\n");
}

QString versionText() {
    return QStringLiteral("Vek Rovuzu 1.4\n");
}

} // namespace CommandLine
