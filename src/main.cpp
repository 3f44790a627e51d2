#include "app/appli.h"
#include "app/application_interface.h"
#include "app/application_state.h"
#include "app/caret_rest.h"
#include "app/command_line.h"
#include "app/desktop_presence.h"
#include "app/display_check.h"
#include "app/focus_ring_style.h"
#include "app/font_check.h"
#include "app/french_translation.h"
#include "app/termination_signals.h"
#include "core/clock_sources.h"
#include "core/local_time_zone.h"
#include "main_window/Window1.h"

#include <QApplication>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Ends the program when the command line asks only for a text, or is wrong; -1 otherwise.
int answerCommandLine(const CommandLine::Parsed& parsed) {
    switch (parsed.action) {
    case CommandLine::Action::Help:
        print(stdout, CommandLine::helpText());
        return 0;
    case CommandLine::Action::Version:
        print(stdout, CommandLine::versionText());
        return 0;
    case CommandLine::Action::Error:
        print(stderr, parsed.error);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return -1;
}
// A command that found no program running starts one in its place, passing on the time it was
// given at; the program it becomes reads it back once.
const char* const commandTimeVariable = "VEK_ROVUZU_TEMPS_COMMANDE";

std::optional<double> inheritedCommandTime() {
    const QByteArray text = qgetenv(commandTimeVariable);
    if (text.isNull())
        return std::nullopt;
    ::unsetenv(commandTimeVariable); // not passed on to anything this program starts
    bool number = false;
    const double value = double(text.toLongLong(&number));
    const double now = MicrosecondCounter::read();
    if (!number || value > now || now - value > ApplicationInterface::oldestPressTimeMicros)
        return now;
    return value;
}

// Sends the command line's run action and state request to the program already running.
// Returns the exit status, or -1 when no program runs and this one is to start in its place.
int askTheRunningProgram(int argc, char* argv[], const CommandLine::Parsed& parsed,
                         double commandTime) {
    const QCoreApplication core(argc, argv); // no display needed to reach the program
    if (!parsed.runAction.isEmpty()) {
        QVariantList parameter;
        if (parsed.comment)
            parameter << *parsed.comment;
        bool noProgram = false;
        const std::optional<QString> refusal = ApplicationInterface::askRunningInstance(
            parsed.runAction, parameter, commandTime, &noProgram);
        if (noProgram && !parsed.status)
            return -1;
        if (refusal && !noProgram) {
            print(stderr, QStringLiteral("vek-rovuzu : %1\n").arg(*refusal));
            return 1;
        }
    }
    bool noProgram = false;
    const std::optional<QString> line = RunStatusInterface::askRunningInstance(&noProgram);
    if (line) {
        print(stdout, *line + u'\n');
        return 0;
    }
    print(stderr, noProgram ? QStringLiteral("vek-rovuzu : Vek Rovuzu n'est pas lancé.\n")
                            : QStringLiteral("vek-rovuzu : Vek Rovuzu ne répond pas.\n"));
    return noProgram ? 3 : 1;
}
} // namespace

int main(int argc, char* argv[]) {
    // The moment the command was given, before anything else: a run action is dated by it.
    double commandTime = MicrosecondCounter::read();
    const std::optional<double> inherited = inheritedCommandTime();
    if (inherited)
        commandTime = *inherited;
    // Read before the toolkit starts, so that --help, --version and a wrong command line need
    // no display.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Parsed early = CommandLine::parse(rawArguments, true);
    if (const int status = answerCommandLine(early); status >= 0)
        return status;
    if ((early.status || !early.runAction.isEmpty()) && !inherited) {
        if (const int status = askTheRunningProgram(argc, argv, early, commandTime); status >= 0)
            return status;
        // No program runs: this command starts it, anew so as to have a display, and the
        // action is done once its window is up, dated by this command.
        qputenv(commandTimeVariable, QByteArray::number(qint64(commandTime)));
        ::execv("/proc/self/exe", argv);
        qunsetenv(commandTimeVariable); // could not start anew: start here, undated
    }
    // Told in French, where the toolkit would abort with a message of its own.
    if (!DisplayCheck::displayReachable(early.platform, early.display)) {
        print(stderr, DisplayCheck::noDisplayMessage());
        return 1;
    }

    // Before any thread: the time zone is read once, not at every reading of the time.
    LocalTimeZone::takeOnce();
    // Drawn through shared memory, a repaint over pixels the server may still be reading first
    // waits for a reply from the server: the time of day, repainted in place once a second,
    // would wake the program three times a second instead of once (the main thread twice, the
    // connection's reader once). Sent through the connection itself, the pixels of a repaint
    // this small cost a lap 0.1 to 0.2 ms more, and wake nothing.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // The font configuration is read while the toolkit connects to the display.
    FontCheck::beginEarly();
    QApplication application(argc, argv);
    // The user's style (or the one asked for with -style), with a visible focus ring.
    FocusRingStyle::installOnApplication();
    LocalTimeZone::followChanges(&application);
    const CaretRest caretRest;
    // The toolkit has taken its own options: whatever is left must be the program's.
    const CommandLine::Parsed commandLine =
        CommandLine::parse(QCoreApplication::arguments().mid(1), false);
    if (const int status = answerCommandLine(commandLine); status >= 0)
        return status;
    QApplication::setApplicationName(QStringLiteral("Vek Rovuzu"));
    // Wayland's app id, and the desktop entry's name where the desktop looks it up.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vekrovuzu.VekRovuzu"));
    FrenchTranslation::install(&application);
    // The program ends through its quit command, a signal or the end of the session; closing
    // or hiding a window (the welcome window before the main one is shown) never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // A file-size limit makes a write fail with a reason the program reports, rather than
    // ending it with every unsaved time.
    std::signal(SIGXFSZ, SIG_IGN);

    appli app;
    // One program per user: a second start brings the first one's window to the front and
    // ends, so two processes never write the same preferences file nor the same journal.
    ApplicationInterface desktopInterface(app);
    if (desktopInterface.registerOnSessionBus() ==
        ApplicationInterface::Registration::AlreadyRunning) {
        // Another command started it meanwhile: the action goes to it, nothing comes forward.
        if (!commandLine.runAction.isEmpty()) {
            bool noProgram = false;
            QVariantList parameter;
            if (commandLine.comment)
                parameter << *commandLine.comment;
            const std::optional<QString> refusal = ApplicationInterface::askRunningInstance(
                commandLine.runAction, parameter, commandTime, &noProgram);
            if (refusal)
                print(stderr, QStringLiteral("vek-rovuzu : %1\n").arg(*refusal));
            return refusal ? 1 : 0;
        }
        if (ApplicationInterface::activateRunningInstance(commandLine.preferences))
            return 0;
        // The first one does not answer: at least the user knows.
        appli::tellAlreadyOpen(appli::AlreadyOpen::NotAnswering);
        return 1;
    }
    // The first one may be out of this bus's reach (another login, no bus at all): its hold
    // on the journal still tells.
    if (!app.claimTheJournal()) {
        appli::tellAlreadyOpen(appli::AlreadyOpen::OutOfReach);
        return 1;
    }
    // From the start on: a signal during the start-up's questions ends the program too.
    TerminationSignals::quitOnTermination(&app, [&app] { app.endWithoutAsking(); });
    if (!app.Open())
        return 0;
    desktopInterface.startUpFinished();
    DesktopPresence::install(Window1::instance());
    if (!commandLine.runAction.isEmpty())
        ApplicationInterface::whenNoQuestionWaits(&app, [&commandLine, commandTime] {
            if (const std::optional<QString> refusal = ApplicationInterface::pressRunButton(
                    *ApplicationInterface::runActionOf(commandLine.runAction), commandTime,
                    commandLine.comment))
                print(stderr, QStringLiteral("vek-rovuzu : %1\n").arg(*refusal));
        });
    if (commandLine.preferences)
        app.HandleAppleEvent(QStringLiteral("aevt"), QStringLiteral("pref"));
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, &appli::Close);

    const int status = QApplication::exec();
    ApplicationState::resetToFreshStart();
    return status;
}
