#include "app/appli.h"
#include "app/application_interface.h"
#include "app/application_state.h"
#include "app/french_translation.h"
#include "app/termination_signals.h"

#include <QApplication>
#include <csignal>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vek Rovuzu"));
    FrenchTranslation::install(&application);
    // The program ends through its quit command, a signal or the end of the session; closing
    // or hiding a window (the welcome window before the main one is shown) never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // A file-size limit makes a write fail with a reason the program reports, rather than
    // ending it with every unsaved time.
    std::signal(SIGXFSZ, SIG_IGN);

    appli app;
    // One program per user: a second start brings the first one's window to the front and
    // ends, so two processes never write the same preferences file.
    ApplicationInterface desktopInterface(app);
    if (desktopInterface.registerOnSessionBus() ==
        ApplicationInterface::Registration::AlreadyRunning) {
        ApplicationInterface::activateRunningInstance();
        return 0;
    }
    // From the start on: a signal during the start-up's questions ends the program too.
    TerminationSignals::quitOnTermination(&app, [&app] { app.endWithoutAsking(); });
    if (!app.Open())
        return 0;
    desktopInterface.startUpFinished();
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, &appli::Close);

    const int status = QApplication::exec();
    ApplicationState::resetToFreshStart();
    return status;
}
