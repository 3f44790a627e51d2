#include "app/window_icon.h"

#include <QGuiApplication>
#include <QIcon>

namespace WindowIcon {

void install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QIcon icon;
    // With its size given, a file is read only when a window asks for that size.
    for (const int size : {16, 24, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/%1x%1/org.vekrovuzu.VekRovuzu.png").arg(size),
                     QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
}

} // namespace WindowIcon
