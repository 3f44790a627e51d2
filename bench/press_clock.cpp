// press_clock: presses keys or mouse buttons through the XTest extension at exact deadlines
// on CLOCK_MONOTONIC, for bench/press_accuracy.sh, and prints when each press was sent.
//
//   press_clock keys COUNT INTERVAL_MS START_KEY LAP_KEY [--hold MS] [--lead MS]
//       Press 0 is START_KEY (an X keysym name: Return, space...), presses 1 to COUNT are
//       LAP_KEY; each key is released HOLD ms after its press (default 60).
//   press_clock clicks COUNT INTERVAL_MS START_X START_Y LAP_X LAP_Y [--lead MS]
//       Press 0 is a click of the first mouse button at (START_X, START_Y) on the screen,
//       presses 1 to COUNT at (LAP_X, LAP_Y). Each button is held for 120 to 239 ms, the
//       same pseudo-random sequence at every run; the pointer reaches the next place right
//       after the release, at least half a second before the next press.
//
// Press k is sent at the deadline first + k * INTERVAL_MS; the first deadline is LEAD ms
// (default 1000) after the start. The program sleeps until 2 ms before each deadline, then
// spins on the clock, reads it, sends the press and flushes it to the server. It asks for
// the real-time scheduler (SCHED_FIFO) so that a loaded machine delays its presses as
// little as it would delay a hand; "realtime yes" or "realtime no" on standard error.
//
// Output, one line per press: "press K SENT_MS LATE_US FLUSH_US HOLD_MS STAMP_MS", SENT_MS
// the time the press was sent counted from press 0's (so the true running time of lap K),
// LATE_US how far after its deadline the clock was read, FLUSH_US how long the send and
// flush took, STAMP_MS how late the X server dated the press: the middle of the millisecond
// of its timestamp (seen in the XInput 2 raw event that the server sends to the root window)
// less the time it was sent ("-" when no raw event came). A program that dates presses by
// their events can do no better than the server's stamps; both clocks are CLOCK_MONOTONIC
// (Xvfb's and Xorg's timestamps are that clock in milliseconds when its coarse twin is
// coarser than 1 ms).

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sched.h>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace {

Display* display = nullptr;

int64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void sleepUntilNs(int64_t at) {
    timespec t{};
    t.tv_sec = time_t(at / 1000000000);
    t.tv_nsec = long(at % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// Returns the clock's reading at or just after the deadline: a sleep to 2 ms before it,
// then a spin (a sleep's wake-up comes late by tens of microseconds, more on a busy machine).
int64_t waitFor(int64_t deadline) {
    constexpr int64_t spinNs = 2000000;
    if (deadline - nowNs() > spinNs)
        sleepUntilNs(deadline - spinNs);
    int64_t now = nowNs();
    while (now < deadline)
        now = nowNs();
    return now;
}

// The hand's holds: 120 to 239 ms, a fixed sequence (a linear congruential generator with a
// fixed seed), so that every run and every program gets the same one.
std::vector<int> holdSequence(int count) {
    std::vector<int> holds;
    uint32_t state = 20240611;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        holds.push_back(120 + int((state >> 16) % 120));
    }
    return holds;
}

bool askRealtime() {
    sched_param parameter{};
    parameter.sched_priority = 50;
    const bool realtime = sched_setscheduler(0, SCHED_FIFO, &parameter) == 0;
    mlockall(MCL_CURRENT | MCL_FUTURE);
    return realtime;
}

struct Press {
    int64_t sent = 0;
    int64_t late = 0;
    int64_t flush = 0;
    int hold = 0;
    bool stamped = false;
    double stampLateMs = 0;
};

// Asks for the raw key and button presses of every device: each comes with the server's
// timestamp. Returns the XInput extension's opcode, or -1 without XInput 2.
int watchRawPresses() {
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error))
        return -1;
    int major = 2, minor = 0;
    if (XIQueryVersion(display, &major, &minor) != Success)
        return -1;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSync(display, False);
    return opcode;
}

// The server's timestamps of the raw presses received so far, of this key or button.
void collectStamps(int opcode, int detail, bool keys, std::vector<Time>& stamps) {
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != opcode ||
            !XGetEventData(display, &cookie))
            continue;
        const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
        if (cookie.evtype == (keys ? XI_RawKeyPress : XI_RawButtonPress) &&
            (detail == 0 || raw->detail == detail))
            stamps.push_back(raw->time);
        XFreeEventData(display, &cookie);
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: press_clock keys COUNT INTERVAL_MS START_KEY LAP_KEY [--hold MS] [--lead MS]\n"
                 "       press_clock clicks COUNT INTERVAL_MS START_X START_Y LAP_X LAP_Y [--lead MS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        return usage();
    const std::string mode = argv[1];
    const int count = std::atoi(argv[2]);
    const double intervalMs = std::atof(argv[3]);
    const int fixed = mode == "keys" ? 6 : mode == "clicks" ? 8 : 0;
    if (fixed == 0 || argc < fixed || count < 1 || intervalMs <= 0)
        return usage();
    double leadMs = 1000;
    int keyHoldMs = 60;
    for (int i = fixed; i < argc; i += 2) {
        if (i + 1 >= argc)
            return usage();
        if (!std::strcmp(argv[i], "--lead"))
            leadMs = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--hold") && mode == "keys")
            keyHoldMs = std::atoi(argv[i + 1]);
        else
            return usage();
    }

    display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "press_clock: no X display with the XTest extension\n");
        return 2;
    }

    KeyCode startKey = 0, lapKey = 0;
    int startX = 0, startY = 0, lapX = 0, lapY = 0;
    std::vector<int> holds(size_t(count) + 1, keyHoldMs);
    if (mode == "keys") {
        const KeySym startSym = XStringToKeysym(argv[4]);
        const KeySym lapSym = XStringToKeysym(argv[5]);
        startKey = startSym == NoSymbol ? 0 : XKeysymToKeycode(display, startSym);
        lapKey = lapSym == NoSymbol ? 0 : XKeysymToKeycode(display, lapSym);
        if (!startKey || !lapKey) {
            std::fprintf(stderr, "press_clock: no key for \"%s\" or \"%s\"\n", argv[4], argv[5]);
            return 2;
        }
    } else {
        startX = std::atoi(argv[4]);
        startY = std::atoi(argv[5]);
        lapX = std::atoi(argv[6]);
        lapY = std::atoi(argv[7]);
        holds = holdSequence(count + 1);
        XTestFakeMotionEvent(display, -1, startX, startY, 0);
        XFlush(display);
    }

    const int xinput = watchRawPresses();
    if (xinput < 0)
        std::fprintf(stderr, "press_clock: no XInput 2: the server's stamps are not seen\n");
    std::fprintf(stderr, "realtime %s\n", askRealtime() ? "yes" : "no");

    const int64_t intervalNs = int64_t(std::llround(intervalMs * 1e6));
    const int64_t first = nowNs() + int64_t(std::llround(leadMs * 1e6));
    std::vector<Press> presses(size_t(count) + 1);
    for (int k = 0; k <= count; ++k) {
        Press& press = presses[size_t(k)];
        const int64_t deadline = first + int64_t(k) * intervalNs;
        press.sent = waitFor(deadline); // read right before the send
        if (mode == "keys")
            XTestFakeKeyEvent(display, k == 0 ? startKey : lapKey, True, 0);
        else
            XTestFakeButtonEvent(display, 1, True, 0);
        XFlush(display);
        press.late = press.sent - deadline;
        press.flush = nowNs() - press.sent;
        press.hold = holds[size_t(k)];

        sleepUntilNs(press.sent + int64_t(press.hold) * 1000000);
        if (mode == "keys") {
            XTestFakeKeyEvent(display, k == 0 ? startKey : lapKey, False, 0);
        } else {
            XTestFakeButtonEvent(display, 1, False, 0);
            if (k == 0)
                XTestFakeMotionEvent(display, -1, lapX, lapY, 0);
        }
        XFlush(display);
    }

    // The raw events, in the order of the presses (a start key other than the lap key is
    // told apart by its key code).
    if (xinput >= 0) {
        XSync(display, False);
        std::vector<Time> stamps;
        collectStamps(xinput, 0, mode == "keys", stamps);
        if (stamps.size() == presses.size()) {
            for (size_t k = 0; k < presses.size(); ++k) {
                // Timestamps are the server's milliseconds in 32 bits: compared modulo 2^32.
                const double sentMs = double(presses[k].sent) / 1e6;
                const auto sentWhole = uint32_t(uint64_t(presses[k].sent / 1000000));
                const double fraction = sentMs - std::floor(sentMs);
                presses[k].stamped = true;
                presses[k].stampLateMs =
                    double(int32_t(uint32_t(stamps[k]) - sentWhole)) + 0.5 - fraction;
            }
        } else {
            std::fprintf(stderr, "press_clock: %zu raw presses seen for %zu presses\n",
                         stamps.size(), presses.size());
        }
    }

    for (int k = 0; k <= count; ++k) {
        const Press& press = presses[size_t(k)];
        char stamp[32] = "-";
        if (press.stamped)
            std::snprintf(stamp, sizeof stamp, "%.3f", press.stampLateMs);
        std::printf("press %d %.3f %lld %lld %d %s\n", k,
                    double(press.sent - presses[0].sent) / 1e6, (long long)(press.late / 1000),
                    (long long)(press.flush / 1000), press.hold, stamp);
    }
    XCloseDisplay(display);
    return 0;
}
