// xprobe: watches the program's windows on an X display for bench/measure.sh.
//
// "Painted" means drawn into, as the X Damage extension reports it. Times are taken on
// CLOCK_MONOTONIC and printed in milliseconds. Repaints: damage events less than 2 ms apart
// are one repaint (one repaint reaches the server as several rectangles).
//
//   xprobe launch [--until TITLE] [--timeout S] [--log FILE] -- PROGRAM [ARGS...]
//       Starts PROGRAM, prints "pid PID", then "mapped MS TITLE" and "painted MS TITLE"
//       the first time each top-level window is mapped and drawn into, MS counted from just
//       before the start. Returns once a window titled TITLE (default "Vek Rovuzu") has been
//       drawn into, and leaves the program running. Status 1 on timeout (default 30 s).
//   xprobe watch SECONDS TITLE [--verbose]
//       Counts the drawing into the window titled TITLE for SECONDS: "events N repaints M".
//       --verbose also prints each event: time, rectangle.
//   xprobe latency COUNT TITLE
//       COUNT times: waits for a repaint of TITLE and then 150 ms without one, presses Return
//       and prints "latency MS" up to the next drawing into TITLE ("latency -" if none in 5 s).
//   xprobe settle TITLE QUIET_MS TIMEOUT_S [--smallest AREA] [--verbose]
//       Presses Return and prints "settled MS": the time to the last drawing into TITLE that
//       is followed by QUIET_MS without any. Damage rectangles of fewer than AREA pixels (a
//       text caret's blink, a label's new text) are left out. "settled -" on timeout.
//       --verbose also prints each event: time, rectangle.
//
// The keys go to whichever window has the input focus, through the XTest extension.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

Display* display = nullptr;
int damageEventBase = 0;

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A window may vanish between its creation and our look at it: that is no error here.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

std::string titleOf(Window window) {
    static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format,
                           &count, &after, &data) == Success && data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// The mapped top-level window with exactly this title, else None.
Window findWindow(const std::string& title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && titleOf(children[i]) == title)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

// The next event, or false when none comes before the deadline (CLOCK_MONOTONIC, ms).
bool nextEvent(XEvent& event, double deadline) {
    while (!XPending(display)) {
        const double left = deadline - nowMs();
        if (left <= 0)
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, int(left) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

bool isDamageTo(const XEvent& event, Window window) {
    return event.type == damageEventBase + XDamageNotify &&
           reinterpret_cast<const XDamageNotifyEvent&>(event).drawable == window;
}

void pressReturn() {
    const KeyCode code = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
}

// Finds the window and asks for its damage, one event per drawn rectangle.
Window watchWindow(const std::string& title) {
    const Window window = findWindow(title);
    if (window == None) {
        std::fprintf(stderr, "xprobe: no mapped window titled \"%s\"\n", title.c_str());
        std::exit(2);
    }
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    // The server reports the whole window as damaged when the damage is created: not a repaint.
    XEvent event;
    while (XPending(display))
        XNextEvent(display, &event);
    return window;
}

int launch(const std::string& until, double timeoutS, const char* log, char** command) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
            close(out);
        }
        execvp(command[0], command);
        _exit(127);
    }
    std::printf("pid %d\n", int(pid));
    std::fflush(stdout);

    std::map<Window, bool> painted;
    const double deadline = start + timeoutS * 1e3;
    XEvent event;
    while (nextEvent(event, deadline)) {
        const double at = nowMs() - start;
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            painted[event.xcreatewindow.window] = false;
        } else if (event.type == MapNotify && painted.count(event.xmap.window)) {
            std::printf("mapped %.1f %s\n", at, titleOf(event.xmap.window).c_str());
        } else if (event.type == damageEventBase + XDamageNotify) {
            const Window window = reinterpret_cast<XDamageNotifyEvent&>(event).drawable;
            if (painted.count(window) && !painted[window]) {
                painted[window] = true;
                const std::string title = titleOf(window);
                std::printf("painted %.1f %s\n", at, title.c_str());
                if (title == until)
                    return 0;
            }
        }
        std::fflush(stdout);
    }
    return 1;
}

int watch(double seconds, const std::string& title, bool verbose) {
    const Window window = watchWindow(title);
    const double start = nowMs();
    double last = -1e9;
    long events = 0, repaints = 0;
    XEvent event;
    while (nextEvent(event, start + seconds * 1e3)) {
        if (!isDamageTo(event, window))
            continue;
        const double at = nowMs();
        ++events;
        if (at - last >= 2.0)
            ++repaints;
        last = at;
        if (verbose) {
            const XRectangle& area = reinterpret_cast<XDamageNotifyEvent&>(event).area;
            std::printf("%10.1f %4dx%-4d at %d,%d\n", at - start, area.width, area.height,
                        area.x, area.y);
        }
    }
    std::printf("events %ld repaints %ld\n", events, repaints);
    return 0;
}

int latency(int count, const std::string& title) {
    const Window window = watchWindow(title);
    XEvent event;
    for (int i = 0; i < count; ++i) {
        // Just after a repaint (the display's once-a-second update, say), then a quiet spell.
        for (double deadline = nowMs() + 3000; nextEvent(event, deadline);)
            if (isDamageTo(event, window))
                break;
        for (double quietUntil = nowMs() + 150; nextEvent(event, quietUntil);)
            if (isDamageTo(event, window))
                quietUntil = nowMs() + 150;
        pressReturn();
        const double pressed = nowMs();
        XFlush(display);
        bool seen = false;
        for (double deadline = pressed + 5000; !seen && nextEvent(event, deadline);)
            seen = isDamageTo(event, window);
        if (seen)
            std::printf("latency %.2f\n", nowMs() - pressed);
        else
            std::printf("latency -\n");
        std::fflush(stdout);
    }
    return 0;
}

int settle(const std::string& title, double quietMs, double timeoutS, int smallest, bool verbose) {
    const Window window = watchWindow(title);
    pressReturn();
    const double pressed = nowMs();
    XFlush(display);
    double last = -1;
    XEvent event;
    const double deadline = pressed + timeoutS * 1e3;
    for (;;) {
        // Before the first repaint, wait up to the deadline; after it, only for the quiet.
        const double until = last < 0 ? deadline : std::min(deadline, pressed + last + quietMs);
        if (!nextEvent(event, until))
            break;
        if (!isDamageTo(event, window))
            continue;
        const XRectangle& area = reinterpret_cast<XDamageNotifyEvent&>(event).area;
        if (verbose)
            std::printf("%10.1f %4dx%-4d at %d,%d\n", nowMs() - pressed, area.width,
                        area.height, area.x, area.y);
        if (area.width * area.height >= smallest)
            last = nowMs() - pressed;
    }
    if (last < 0 || nowMs() >= deadline)
        std::printf("settled -\n");
    else
        std::printf("settled %.1f\n", last);
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: xprobe launch [--until TITLE] [--timeout S] [--log FILE] -- PROGRAM...\n"
                 "       xprobe watch SECONDS TITLE [--verbose]\n"
                 "       xprobe latency COUNT TITLE\n"
                 "       xprobe settle TITLE QUIET_MS TIMEOUT_S [--smallest AREA] [--verbose]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    display = XOpenDisplay(nullptr);
    int errorBase = 0, major = 0, minor = 0, xtestEvent = 0, xtestError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEventBase, &errorBase) ||
        !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "xprobe: no X display with the Damage and XTest extensions\n");
        return 2;
    }
    XDamageQueryVersion(display, &major, &minor);
    XSetErrorHandler(ignoreErrors);

    const std::string command = argv[1];
    if (command == "launch") {
        std::string until = "Vek Rovuzu";
        double timeout = 30;
        const char* log = "/dev/null";
        int i = 2;
        for (; i + 1 < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
            if (!std::strcmp(argv[i], "--until"))
                until = argv[i + 1];
            else if (!std::strcmp(argv[i], "--timeout"))
                timeout = std::atof(argv[i + 1]);
            else if (!std::strcmp(argv[i], "--log"))
                log = argv[i + 1];
            else
                return usage();
        }
        if (i + 1 >= argc || std::strcmp(argv[i], "--") != 0)
            return usage();
        return launch(until, timeout, log, argv + i + 1);
    }
    if (command == "watch" && argc >= 4)
        return watch(std::atof(argv[2]), argv[3], argc > 4 && !std::strcmp(argv[4], "--verbose"));
    if (command == "latency" && argc == 4)
        return latency(std::atoi(argv[2]), argv[3]);
    if (command == "settle" && argc >= 5)
        return settle(argv[2], std::atof(argv[3]), std::atof(argv[4]),
                      argc >= 7 && !std::strcmp(argv[5], "--smallest") ? std::atoi(argv[6]) : 0,
                      !std::strcmp(argv[argc - 1], "--verbose"));
    return usage();
}
