#include "app/application_state.h"
#include "app/startup_defaults.h"
#include "main_window/Window1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vek Rovuzu"));

    StartupDefaults::applyBuiltInStart();
    Window1::instance()->show();

    const int status = QApplication::exec();
    ApplicationState::resetToFreshStart();
    return status;
}
