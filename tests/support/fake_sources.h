#pragma once

#include "core/clock_sources.h"

#include <QDateTime>
#include <QTimeZone>
#include <memory>

// A counter, an event clock and a wall clock that only move when a test moves them. The
// counter starts far from zero, as a machine that has been up for days; the event clock moves
// with it from another origin, as the monotonic clock does beside the boot-time counter after
// a suspend, so no press is dated right by a mistaken use of the counter for the event clock.
class FakeSources {
public:
    FakeSources() {
        MicrosecondCounter::setSource([state = m_state] { return state->counter; });
        WallClock::setSource([state = m_state] { return state->wallClock; });
        EventClock::setSource([state = m_state] {
            return EventClock::Readings{state->counter - eventClockBehind,
                                        state->counter + realtimeAhead};
        });
    }
    ~FakeSources() {
        EventClock::setSource({});
        MicrosecondCounter::setSource({});
        WallClock::setSource({});
    }
    FakeSources(const FakeSources&) = delete;
    FakeSources& operator=(const FakeSources&) = delete;

    static constexpr double eventClockBehind = 7200.0 * 1e6 + 250.0;
    static constexpr double realtimeAhead = 1.7e15 + 640.0;

    double counter() const { return m_state->counter; }
    // The timestamp, in the milliseconds of the monotonic or the realtime event clock, of an
    // event made `ageMicros` ago.
    quint64 eventTimestamp(qint64 ageMicros = 0, bool realtime = false) const {
        const double clock =
            realtime ? m_state->counter + realtimeAhead : m_state->counter - eventClockBehind;
        return quint64((clock - double(ageMicros)) / 1000.0);
    }
    void setCounter(double micros) { m_state->counter = micros; }
    // Moves both clocks on by a whole number of microseconds.
    void advanceMicros(qint64 micros) {
        m_state->counter += static_cast<double>(micros);
        m_state->wallClock = m_state->wallClock.addMSecs(micros / 1000);
    }
    void advanceSeconds(double seconds) {
        advanceMicros(qint64(seconds * 1e6 + (seconds < 0 ? -0.5 : 0.5)));
    }
    QDateTime wallClock() const { return m_state->wallClock; }
    void setWallClock(const QDateTime& moment) { m_state->wallClock = moment; }

private:
    struct State {
        double counter = 86400.0 * 3 * 1e6 + 123457.0;
        QDateTime wallClock{QDate(2026, 3, 14), QTime(9, 26, 53)};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
