#include "app/display_check.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace DisplayCheck {

namespace {

// The platforms the toolkit tries, in its order: the option, else QT_QPA_PLATFORM, else the
// session's type, else X11.
QStringList platformsToTry(const QString& platformArgument) {
    QString platforms = platformArgument;
    if (platforms.isEmpty())
        platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.isEmpty()) {
        const QString session = qEnvironmentVariable("XDG_SESSION_TYPE");
        const QString desktops = (qEnvironmentVariable("XDG_CURRENT_DESKTOP") +
                                  qEnvironmentVariable("XDG_SESSION_DESKTOP"))
                                     .toLower();
        // The toolkit keeps X11 on GNOME's Wayland sessions.
        platforms = session == u"wayland" && !desktops.contains(u"gnome")
                        ? QStringLiteral("wayland")
                        : QStringLiteral("xcb");
    }
    QStringList names;
    for (const QString& platform : platforms.split(u';', Qt::SkipEmptyParts))
        names << platform.section(u':', 0, 0); // without the platform's own options
    return names;
}

// libxcb is loaded rather than linked: the toolkit's X11 platform loads it anyway, and the
// program needs no X11 headers of its own.
bool x11Reachable(const QString& displayArgument) {
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (xcb == nullptr)
        return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool reachable = true;
    if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
        const QByteArray name = displayArgument.toLocal8Bit();
        void* connection = connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
        reachable = hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(xcb);
    return reachable;
}

// Where libwayland-client looks: $WAYLAND_DISPLAY (a path, or a name in $XDG_RUNTIME_DIR),
// else wayland-0.
bool waylandReachable() {
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (!QDir::isAbsolutePath(name)) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        name = runtime + u'/' + name;
    }
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return true;
    const bool reachable =
        ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(socketFd);
    return reachable;
}

} // namespace

bool displayReachable(const QString& platformArgument, const QString& displayArgument) {
    for (const QString& platform : platformsToTry(platformArgument)) {
        if (platform == u"xcb") {
            if (x11Reachable(displayArgument))
                return true;
        } else if (platform.startsWith(u"wayland")) {
            if (waylandReachable())
                return true;
        } else {
            return true; // offscreen, minimal, vnc, eglfs …: nothing to reach, or not ours to tell
        }
    }
    return false;
}

QString noDisplayMessage() {
    return QStringLiteral(
        "vek-rovuzu : aucun affichage n'est accessible (ni serveur X par DISPLAY, ni "
        "Wayland par WAYLAND_DISPLAY).\nLancez Vek Rovuzu depuis une session graphique.\n");
}

} // namespace DisplayCheck
