#include "app/appli.h"
#include "app/application_interface.h"
#include "app/application_state.h"
#include "app/termination_signals.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vek Rovuzu"));

    appli app;
    if (!app.Open())
        return 0;
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &app, &appli::Close);
    TerminationSignals::quitOnTermination(&app);
    ApplicationInterface desktopInterface(app);
    desktopInterface.registerOnSessionBus();

    const int status = QApplication::exec();
    ApplicationState::resetToFreshStart();
    return status;
}
