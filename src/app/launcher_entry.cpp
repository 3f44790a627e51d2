#include "app/launcher_entry.h"

#include "core/clock_sources.h"
#include "core/row_list_model.h"
#include "core/timing_run.h"
#include "desktop/application_id.h"
#include "main_window/Window1.h"
#include "main_window/list_box.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace {

const QString entryInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
const QString entryPath = QStringLiteral("/org/vekrovuzu/VekRovuzu/LauncherEntry");

// Two updates are a second apart at least, less what a tick may come early after a late one,
// so that one update each second of a countdown is not held back to the next second.
constexpr double shortestGapMicros = 950'000;

QString applicationUri() {
    return QStringLiteral("application://") + QLatin1String(DesktopIdentity::applicationId) +
           QStringLiteral(".desktop");
}

// What the icon shows. The progress is kept in thousandths, as it is sent: a change smaller
// than that is no change.
struct Shown {
    bool visible = false;
    qint64 progressThousandths = 0;
    qint64 count = 0;

    bool operator==(const Shown& other) const {
        if (!visible || !other.visible)
            return visible == other.visible;
        return progressThousandths == other.progressThousandths && count == other.count;
    }
};

Shown shownFor(const RunState& state, qint64 rows) {
    Shown shown;
    shown.visible = state.mode == RunMode::Timer &&
                    (state.phase == RunPhase::Running || state.phase == RunPhase::Paused);
    if (!shown.visible)
        return shown;
    // The remaining time as the display shows it while the countdown runs: the last tick's,
    // rounded up to the whole second (a tick comes a little after the second it shows). A
    // pause keeps it. A countdown of no length has nothing to show elapsed.
    const double length = state.depart_timer;
    const double remaining = std::ceil(std::max(0.0, state.temps_timer));
    const double elapsed = length > 0 ? (length - remaining) / length : 0;
    shown.progressThousandths = std::llround(std::clamp(elapsed, 0.0, 1.0) * 1000);
    shown.count = rows;
    return shown;
}

class LauncherEntryUpdates : public QObject {
public:
    static constexpr const char* name = "launcherEntryUpdates";

    explicit LauncherEntryUpdates(Window1* window) : QObject(window), m_window(window) {
        setObjectName(QLatin1String(name));
        look(); // nothing shown before a countdown: sends nothing, learns the run's phase
        connect(window, &Window1::runChanged, this, &LauncherEntryUpdates::look);
        connect(window, &Window1::clockSecondShown, this, &LauncherEntryUpdates::secondShown);
    }
    ~LauncherEntryUpdates() override {
        // The program goes (or its window) in the middle of a countdown: no bar left behind.
        if (m_sent.visible)
            send(Shown{});
    }

private:
    void secondShown() {
        // The clock also shows its second while a press or a countdown's end is being shown
        // (the ticker stopping hands the clock back), before that change's rows are in the
        // list: the runChanged that ends it looks then.
        const RunState& state = m_window->run().state();
        if (state.mode != m_modeSeen || state.phase != m_phaseSeen)
            return;
        look();
    }

    void look() {
        const RunState& state = m_window->run().state();
        m_modeSeen = state.mode;
        m_phaseSeen = state.phase;
        const Shown wanted = shownFor(state, m_window->ListBox1()->rows()->count());
        if (wanted == m_sent)
            return;
        const double now = MicrosecondCounter::read();
        // The bar appears and goes at once; what it shows changes at most once a second, and a
        // change held back here is sent at a later look, the next second's at the latest.
        if (wanted.visible == m_sent.visible && now - m_sentAt < shortestGapMicros)
            return;
        send(wanted);
        m_sent = wanted;
        m_sentAt = now;
    }

    static void send(const Shown& shown) {
        QVariantMap properties;
        properties.insert(QStringLiteral("progress-visible"), shown.visible);
        properties.insert(QStringLiteral("count-visible"), shown.visible);
        if (shown.visible) {
            properties.insert(QStringLiteral("progress"),
                              double(shown.progressThousandths) / 1000.0);
            properties.insert(QStringLiteral("count"), shown.count);
        }
        QDBusMessage signal =
            QDBusMessage::createSignal(entryPath, entryInterface, QStringLiteral("Update"));
        signal << applicationUri() << properties;
        QDBusConnection::sessionBus().send(signal);
    }

    Window1* m_window;
    // The run as the last look saw it.
    RunMode m_modeSeen = RunMode::Chronometre;
    RunPhase m_phaseSeen = RunPhase::Ready;
    Shown m_sent; // nothing shown until a countdown runs
    double m_sentAt = 0;
};

} // namespace

namespace LauncherEntry {

void install(Window1* window) {
    if (!window || !QDBusConnection::sessionBus().isConnected())
        return;
    // Once for a window, however many times asked.
    if (window->findChild<QObject*>(QLatin1String(LauncherEntryUpdates::name),
                                    Qt::FindDirectChildrenOnly))
        return;
    new LauncherEntryUpdates(window); // deleted with the window
}

} // namespace LauncherEntry
