#include "app/appli.h"
#include "app/application_interface.h"
#include "app/application_state.h"
#include "app/french_translation.h"
#include "app/termination_signals.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vek Rovuzu"));
    FrenchTranslation::install(&application);

    appli app;
    // One program per user: a second start brings the first one's window to the front and
    // ends, so two processes never write the same preferences file.
    ApplicationInterface desktopInterface(app);
    if (desktopInterface.registerOnSessionBus() ==
        ApplicationInterface::Registration::AlreadyRunning) {
        ApplicationInterface::activateRunningInstance();
        return 0;
    }
    if (!app.Open())
        return 0;
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, &appli::Close);
    TerminationSignals::quitOnTermination(&app);

    const int status = QApplication::exec();
    ApplicationState::resetToFreshStart();
    return status;
}
