#pragma once

#include <QObject>
#include <QTimer>

// A periodic tick on a fixed grid (every `period` milliseconds of the microsecond counter from
// start()) that sleeps through the ticks its owner knows would change nothing. During a tick
// the owner may say the earliest counter reading at which a tick can matter; the ticker then
// wakes at the first grid tick at or after it, at most a second later than now, so a display
// that changes once a second costs one wake-up a second, not a hundred.
class RunTicker : public QObject {
    Q_OBJECT
public:
    explicit RunTicker(int periodMs, QObject* parent = nullptr);

    int interval() const { return m_periodMs; }
    bool isActive() const { return m_active; }
    void start();
    void stop();
    // Milliseconds until the next tick runs (-1 when stopped).
    int msUntilNextTick() const { return m_active ? m_timer.remainingTime() : -1; }
    // The counter reading the owner last asked to sleep until (0: the very next tick).
    double wakeTarget() const { return m_wakeTarget; }
    // Only meaningful while a tick is being handled.
    void sleepUntil(double counterReading) { m_wakeTarget = counterReading; }

    // Index of the next grid tick to run, after the tick at `now` (microsecond readings).
    static qint64 nextTickIndex(double origin, double periodMicros, double now, double target);

signals:
    void timeout();
    // Started (true) or stopped (false).
    void activeChanged(bool active);

private:
    void fire();
    void scheduleAfter(double now);

    QTimer m_timer;
    int m_periodMs;
    bool m_active = false;
    double m_origin = 0;
    double m_wakeTarget = 0;
};
