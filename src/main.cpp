#include "app/application_state.h"
#include "core/clock_sources.h"
#include "main_window/Window1.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vek Rovuzu"));

    Window1* window = Window1::instance();
    window->StaticText3()->setText(WallClock::longDateText(WallClock::now()));
    window->show();

    const int status = QApplication::exec();
    ApplicationState::resetToFreshStart();
    return status;
}
