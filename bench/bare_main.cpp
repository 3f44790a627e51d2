// The bare Qt 6 program that bench/measure.sh measures beside Vek Rovuzu: the floor of what
// a window of the same shape costs with Qt's defaults. An argument N fills its table with N rows.
#include "bare_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window;
    if (argc > 1)
        window.fill(QString::fromLocal8Bit(argv[1]).toInt());
    window.show();
    return QApplication::exec();
}
