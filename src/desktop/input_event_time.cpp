#include "desktop/input_event_time.h"

#include "core/clock_sources.h"

#include <QInputEvent>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(pressTimeLog, "vek.presstime", QtWarningMsg)

namespace InputEventTime {

namespace {
int undated = 0;
} // namespace

double counterReadingOf(const QInputEvent* event) {
    // The two clocks are read together, the event clock last, so that the event's age is never
    // counted short.
    const double counterNow = MicrosecondCounter::read();
    const double eventClockNow = EventClock::read();
    const std::optional<double> reading =
        PressTime::counterReadingOf(event->timestamp(), eventClockNow, counterNow);
    if (reading) {
        qCDebug(pressTimeLog, "press %d dated by its event, %.0f µs before it was handled",
                int(event->type()), counterNow - *reading);
        return *reading;
    }
    ++undated;
    qCDebug(pressTimeLog,
            "press %d dated when handled: timestamp %llu ms, event clock %.0f ms; "
            "%d so far",
            int(event->type()), static_cast<unsigned long long>(event->timestamp()),
            eventClockNow / 1000.0, undated);
    return counterNow;
}

int undatedCount() {
    return undated;
}

} // namespace InputEventTime
