#include "desktop/input_event_time.h"

#include "core/clock_sources.h"

#include <QInputEvent>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(pressTimeLog, "vek.presstime", QtWarningMsg)

namespace InputEventTime {

namespace {
int undated = 0;
// The clock the last dated event was found to follow, tried first.
bool realtimeFirst = false;
} // namespace

double counterReadingOf(const QInputEvent* event) {
    // The clocks are read together, the event clocks last, so that the event's age is never
    // counted short.
    const double counterNow = MicrosecondCounter::read();
    const EventClock::Readings clocks = EventClock::read();
    const quint64 timestamp = event->timestamp();
    // The two clocks are decades apart: a timestamp fits one of them or neither.
    for (const bool realtime : {realtimeFirst, !realtimeFirst}) {
        const std::optional<double> reading = PressTime::counterReadingOf(
            timestamp, realtime ? clocks.realtime : clocks.monotonic, counterNow);
        if (!reading)
            continue;
        if (realtime != realtimeFirst)
            qCDebug(pressTimeLog, "events dated by the %s clock",
                    realtime ? "realtime" : "monotonic");
        realtimeFirst = realtime;
        qCDebug(pressTimeLog, "press %d dated by its event, %.0f µs before it was handled",
                int(event->type()), counterNow - *reading);
        return *reading;
    }
    ++undated;
    qCDebug(pressTimeLog,
            "press %d dated when handled: timestamp %llu ms, monotonic clock %.0f ms; %d so far",
            int(event->type()), static_cast<unsigned long long>(timestamp),
            clocks.monotonic / 1000.0, undated);
    return counterNow;
}

int undatedCount() {
    return undated;
}

} // namespace InputEventTime
