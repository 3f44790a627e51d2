// lap_stages: where the time of a lap goes, stage by stage, in the real window on a real X
// display (run it under Xvfb). Return is sent through XTest as a user's key would come, and
// each lap is followed from outside and inside the program:
//
//   key in      XTest press → the key event taken from the X connection by the main thread
//   to widget   → the key event delivered to the focused widget
//   handler     that delivery: the key's handling, the lap's handler and what it updates
//   wait        → the repaint starts (the update request comes from the event loop)
//   paint       the repaint, up to the end of the last widget's paint event
//   flush       → the repaint's end: the window's pixels handed to the X connection
//   server      → the first X Damage event on the window, seen on a connection of our own
//   total       XTest press → that Damage event (what bench/xprobe.cpp's latency measures)
//
// and what was repainted: the union of the widgets' paint regions (in window pixels) and the
// X Damage rectangles the server reported (their summed area), each lap. Without shared memory
// the window's new pixels go to a server-side copy of the window, which is then copied onto the
// window once, over the bounding box of the repainted rectangles and clipped to them: X reports
// that bounding box, while only the repainted rectangles travel through the connection.
//
//   lap_stages [--bare] [--shm] [--rows N] [--laps N] [--verbose] [--screenshot PREFIX]
//
// --bare measures the bare Qt window of bench/bare_window.h instead of Vek Rovuzu's main
// window, running a Chronomètre run. --shm draws the program's window through X shared memory,
// which the program itself does not use (see src/main.cpp). --rows puts that many rows in the
// list first. --verbose prints each lap: its times, the widgets painted, and the painted and
// damaged rectangles. Prints one Markdown table of medians and 95th percentiles, and whether
// the window on the server, after the laps, is what a whole repaint draws (--screenshot saves
// both, PREFIX-screen.png and PREFIX-whole.png).
#include "app/caret_rest.h"
#include "app/focus_ring_style.h"
#include "app/startup_defaults.h"
#include "bare_window.h"
#include "core/row_store.h"
#include "main_window/Window1.h"
#include "main_window/list_box.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
// Xlib's macros that name Qt's own enumerators.
#undef KeyPress
#undef KeyRelease
#undef None

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <poll.h>
#include <thread>
#include <vector>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Lap {
    double pressed = 0, keyIn = 0, toWidget = 0, handled = 0, paintStart = 0, firstPaint = 0,
           paintEnd = 0, flushed = 0, damaged = 0;
    QRegion painted;
    long damageArea = 0;
    int damageRects = 0;
    int updateRequests = 0;
    QStringList paintedWidgets;
};

Lap* current = nullptr; // the lap being followed, or none
QWidget* watchedWindow = nullptr;
double lastUpdateEnd = 0; // of the last repaint outside a lap

class TracingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        Lap* lap = current;
        if (lap && type == QEvent::KeyPress && receiver->isWidgetType() && !lap->toWidget)
            lap->toWidget = nowMs();
        if (lap && type == QEvent::UpdateRequest && lap->handled) {
            ++lap->updateRequests;
            if (!lap->paintStart)
                lap->paintStart = nowMs();
        }
        // What follows the lap's first repaint (a caret's blink, the time's tick) is not the
        // lap's: its stages end with that repaint.
        const bool lapRepaint = lap && !lap->flushed;
        if (lapRepaint && type == QEvent::Paint && receiver->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(receiver);
            const QPoint offset = widget->mapTo(widget->window(), QPoint(0, 0));
            lap->painted += static_cast<QPaintEvent*>(event)->region().translated(offset);
        }
        const double before = nowMs();
        if (lap && type == QEvent::Paint && lap->paintStart && !lap->firstPaint)
            lap->firstPaint = before;
        const bool delivered = QApplication::notify(receiver, event);
        if (lapRepaint && type == QEvent::Paint && receiver->isWidgetType())
            lap->paintedWidgets << QStringLiteral("%1 %2 ms")
                                       .arg(
                                           QString::fromLatin1(receiver->metaObject()->className()))
                                       .arg(nowMs() - before, 0, 'f', 3);
        if (lap && type == QEvent::KeyPress && receiver->isWidgetType() && !lap->handled)
            lap->handled = nowMs();
        if (lapRepaint && type == QEvent::Paint && lap->paintStart)
            lap->paintEnd = nowMs();
        if (type == QEvent::UpdateRequest) {
            if (!lap)
                lastUpdateEnd = nowMs(); // a repaint of the program's own, not a lap's
            else if (lap->paintStart && !lap->flushed)
                lap->flushed = nowMs();
        }
        return delivered;
    }
};

class KeyFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (current && !current->keyIn && type == "xcb_generic_event_t") {
            auto* event = static_cast<xcb_generic_event_t*>(message);
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                current->keyIn = nowMs();
        }
        return false;
    }
};

// X Damage on the window, read on a connection and a thread of its own.
class DamageWatcher {
public:
    explicit DamageWatcher(unsigned long window) {
        m_display = XOpenDisplay(nullptr);
        int errorBase = 0;
        XDamageQueryExtension(m_display, &m_eventBase, &errorBase);
        int major = 1, minor = 1;
        XDamageQueryVersion(m_display, &major, &minor);
        XDamageCreate(m_display, window, XDamageReportRawRectangles);
        XSync(m_display, False);
        m_thread = std::thread([this] { run(); });
    }
    ~DamageWatcher() {
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }
    struct Rect {
        double at;
        int x, y, width, height;
    };
    std::vector<Rect> since(double from) {
        std::lock_guard lock(m_mutex);
        std::vector<Rect> found;
        for (const Rect& r : m_rects)
            if (r.at >= from)
                found.push_back(r);
        return found;
    }

private:
    void run() {
        while (!m_stop) {
            if (!XPending(m_display)) {
                pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
                poll(&fd, 1, 50);
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == m_eventBase + XDamageNotify) {
                const XRectangle& area = reinterpret_cast<XDamageNotifyEvent&>(event).area;
                std::lock_guard lock(m_mutex);
                m_rects.push_back({nowMs(), area.x, area.y, area.width, area.height});
            }
        }
    }
    Display* m_display;
    int m_eventBase = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Rect> m_rects;
};

long areaOf(const QRegion& region) {
    long area = 0;
    for (const QRect& r : region)
        area += long(r.width()) * r.height();
    return area;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    if (p == 50)
        return values.size() % 2 ? values[values.size() / 2]
                                 : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
    const size_t rank = size_t(std::ceil(values.size() * p / 100.0));
    return values[std::max<size_t>(rank, 1) - 1];
}

} // namespace

int main(int argc, char** argv) {
    bool bare = false, verbose = false, shm = false;
    int rows = 0, laps = 30;
    QString screenshot;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--bare"))
            bare = true;
        else if (!std::strcmp(argv[i], "--verbose"))
            verbose = true;
        else if (!std::strcmp(argv[i], "--rows") && i + 1 < argc)
            rows = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--shm"))
            shm = true;
        else if (!std::strcmp(argv[i], "--laps") && i + 1 < argc)
            laps = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: lap_stages [--bare] [--shm] [--rows N] [--laps N] "
                                 "[--verbose] [--screenshot PREFIX]\n");
            return 2;
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (!bare && !shm && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1"); // as the program itself starts
    TracingApplication application(argc, argv);
    KeyFilter keyFilter;
    application.installNativeEventFilter(&keyFilter);

    std::unique_ptr<BareWindow> bareWindow;
    std::unique_ptr<CaretRest> caretRest;
    QLineEdit* field = nullptr;
    if (bare) {
        bareWindow = std::make_unique<BareWindow>();
        bareWindow->fill(rows);
        bareWindow->table()->scrollToBottom();
        watchedWindow = bareWindow.get();
        field = bareWindow->field();
    } else {
        QApplication::setStyle(
            new FocusRingStyle(QStyleFactory::create(QApplication::style()->name())));
        caretRest = std::make_unique<CaretRest>();
        StartupDefaults::applyBuiltInStart();
        Window1* window = Window1::instance();
        RowStore store;
        for (int i = 0; i < rows; ++i)
            store.append(QStringLiteral("Tour %1").arg(i + 1).toUtf8(), "0:00:12:34",
                         "+  0:00:01:00");
        window->ListBox1()->rows()->replaceAllRows(std::move(store));
        window->ListBox1()->selectLastRow();
        watchedWindow = window;
        field = window->Commentaire();
    }
    watchedWindow->show();
    watchedWindow->activateWindow();
    field->setFocus();
    if (!bare)
        QTimer::singleShot(300, [] { Window1::instance()->bt_depart()->click(); });

    Display* keys = XOpenDisplay(nullptr);
    if (!keys) {
        std::fprintf(stderr, "lap_stages: no X display\n");
        return 2;
    }
    const KeyCode returnKey = XKeysymToKeycode(keys, XK_Return);
    std::unique_ptr<DamageWatcher> damage;
    std::vector<Lap> done;
    Lap lap;

    QTimer driver;
    driver.setInterval(5);
    double pressedAt = 0;
    const double startedAt = nowMs();
    QObject::connect(&driver, &QTimer::timeout, [&] {
        const double now = nowMs();
        if (!damage) {
            if (now - startedAt < 1500)
                return; // settling after the start
            if (!watchedWindow->isActiveWindow()) {
                std::fprintf(stderr, "lap_stages: the window is not the active one\n");
                QApplication::exit(1);
                return;
            }
            damage = std::make_unique<DamageWatcher>(watchedWindow->winId());
            return;
        }
        if (current) {
            if (now - pressedAt < 200)
                return;
            const std::vector<DamageWatcher::Rect> damaged = damage->since(lap.pressed);
            for (const DamageWatcher::Rect& r : damaged) {
                if (!lap.damaged)
                    lap.damaged = r.at;
                lap.damageArea += long(r.width) * r.height;
                ++lap.damageRects;
            }
            current = nullptr;
            done.push_back(lap);
            if (verbose) {
                std::printf("lap %zu: total %.2f ms (paint events %.3f ms, then flush %.3f ms), painted %ld px (%d update requests),"
                            " damage %ld px in %d rectangles; widgets %s\n",
                            done.size(), lap.damaged - lap.pressed,
                            lap.paintEnd - lap.firstPaint, lap.flushed - lap.paintEnd, areaOf(lap.painted),
                            lap.updateRequests, lap.damageArea, lap.damageRects,
                            qPrintable(lap.paintedWidgets.join(QStringLiteral(", "))));
                for (const QRect& r : lap.painted)
                    std::printf("    painted %dx%d at %d,%d\n", r.width(), r.height(), r.x(),
                                r.y());
                for (const DamageWatcher::Rect& r : damaged)
                    std::printf("    damaged %dx%d at %d,%d\n", r.width, r.height, r.x, r.y);
            }
            if (int(done.size()) == laps) {
                // What the server shows against what a whole repaint draws.
                const QImage shown = watchedWindow->screen()
                                         ->grabWindow(watchedWindow->winId())
                                         .toImage()
                                         .convertToFormat(QImage::Format_RGB32);
                const QImage whole =
                    watchedWindow->grab().toImage().convertToFormat(QImage::Format_RGB32);
                QRect differs;
                for (int y = 0; y < std::min(shown.height(), whole.height()); ++y)
                    for (int x = 0; x < std::min(shown.width(), whole.width()); ++x)
                        if (shown.pixel(x, y) != whole.pixel(x, y))
                            differs |= QRect(x, y, 1, 1);
                std::printf("on screen after the laps: %s\n",
                            differs.isEmpty()
                                ? "as a whole repaint draws it"
                                : qPrintable(QStringLiteral(
                                                 "differs from a whole repaint in %1x%2 at %3,%4")
                                                 .arg(differs.width())
                                                 .arg(differs.height())
                                                 .arg(differs.x())
                                                 .arg(differs.y())));
                if (!screenshot.isEmpty()) {
                    shown.save(screenshot + QStringLiteral("-screen.png"));
                    whole.save(screenshot + QStringLiteral("-whole.png"));
                }
                QApplication::exit(0); // quit() would ask the windows to close
            }
            return;
        }
        // Pressed after a quiet spell, away from the once-a-second repaint.
        if (now - lastUpdateEnd < 150 || now - lastUpdateEnd > 500)
            return;
        lap = Lap();
        lap.pressed = pressedAt = nowMs();
        current = &lap;
        XTestFakeKeyEvent(keys, returnKey, True, 0);
        XTestFakeKeyEvent(keys, returnKey, False, 0);
        XFlush(keys);
    });
    driver.start();
    // The bare window repaints only when something changes: a repaint now and then keeps the
    // driver's quiet spell in step.
    QTimer nudge;
    if (bare) {
        QObject::connect(&nudge, &QTimer::timeout, [] { lastUpdateEnd = nowMs(); });
        nudge.start(1000);
    }
    QApplication::exec();
    damage.reset();
    XCloseDisplay(keys);

    struct Stage {
        const char* name;
        std::function<double(const Lap&)> value;
    };
    const std::vector<Stage> stages{
        {"key in (XTest press → key event read by the main thread)",
         [](const Lap& l) { return l.keyIn - l.pressed; }},
        {"to widget (→ key event delivered to the focused widget)",
         [](const Lap& l) { return l.toWidget - l.keyIn; }},
        {"handler (the key's delivery: handler and its updates)",
         [](const Lap& l) { return l.handled - l.toWidget; }},
        {"wait (→ repaint starts)", [](const Lap& l) { return l.paintStart - l.handled; }},
        {"prepare (→ first widget's paint event)",
         [](const Lap& l) { return l.firstPaint - l.paintStart; }},
        {"paint (→ last widget's paint event ends)",
         [](const Lap& l) { return l.paintEnd - l.firstPaint; }},
        {"flush (→ repaint's end, pixels handed to X)",
         [](const Lap& l) { return l.flushed - l.paintEnd; }},
        {"server (→ first Damage event seen)", [](const Lap& l) { return l.damaged - l.flushed; }},
        {"total (XTest press → first Damage event)",
         [](const Lap& l) { return l.damaged - l.pressed; }},
    };
    std::printf("%s, %d rows, %zu laps\n\n| stage | median ms | p95 ms |\n| --- | --- | --- |\n",
                bare ? "bare Qt window" : "Vek Rovuzu", rows, done.size());
    for (const Stage& stage : stages) {
        std::vector<double> values;
        for (const Lap& l : done)
            if (l.damaged && l.keyIn && l.toWidget && l.handled && l.paintStart && l.paintEnd)
                values.push_back(stage.value(l));
        std::printf("| %s | %.3f | %.3f |\n", stage.name, percentile(values, 50),
                    percentile(values, 95));
    }
    std::vector<double> painted, damaged, rects;
    for (const Lap& l : done) {
        painted.push_back(double(areaOf(l.painted)));
        damaged.push_back(double(l.damageArea));
        rects.push_back(l.damageRects);
    }
    std::printf("| repainted area, widgets' paint regions (px) | %.0f | %.0f |\n",
                percentile(painted, 50), percentile(painted, 95));
    std::printf("| repainted area, X Damage rectangles (px) | %.0f | %.0f |\n",
                percentile(damaged, 50), percentile(damaged, 95));
    std::printf("| X Damage rectangles | %.0f | %.0f |\n", percentile(rects, 50),
                percentile(rects, 95));
    return 0;
}
