#include "main_window/run_ticker.h"

#include "core/clock_sources.h"

#include <algorithm>
#include <cmath>

namespace {
// Never sleep longer than this: a long countdown still wakes now and then, and a clock that
// jumps (a suspend) is caught up with within a second.
constexpr double longestSleepMicros = 1e6;
} // namespace

RunTicker::RunTicker(int periodMs, QObject* parent) : QObject(parent), m_periodMs(periodMs) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RunTicker::fire);
}

qint64 RunTicker::nextTickIndex(double origin, double periodMicros, double now, double target) {
    const auto current = static_cast<qint64>(std::floor((now - origin) / periodMicros));
    const double latest = std::min(target, now + longestSleepMicros);
    const auto wanted = static_cast<qint64>(std::ceil((latest - origin) / periodMicros));
    return std::max(current + 1, wanted);
}

void RunTicker::start() {
    m_active = true;
    // A wake-up time left from before a stop or a pause would hold the first tick back.
    m_wakeTarget = 0;
    m_origin = MicrosecondCounter::read();
    scheduleAfter(m_origin);
    emit activeChanged(true);
}

void RunTicker::stop() {
    const bool wasActive = m_active;
    m_active = false;
    m_timer.stop();
    if (wasActive)
        emit activeChanged(false);
}

void RunTicker::scheduleAfter(double now) {
    const double period = m_periodMs * 1000.0;
    const qint64 index = nextTickIndex(m_origin, period, now, m_wakeTarget);
    const double delayMicros = m_origin + static_cast<double>(index) * period - now;
    m_timer.start(static_cast<int>(std::ceil(std::max(0.0, delayMicros) / 1000.0)));
}

void RunTicker::fire() {
    if (!m_active)
        return;
    m_wakeTarget = 0; // unless the owner says otherwise, the very next tick
    emit timeout();
    if (m_active)
        scheduleAfter(MicrosecondCounter::read());
}
