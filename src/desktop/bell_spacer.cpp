/*
 * Each bell passes through one queue, and a single chain of scheduled calls empties it. Three
 * bells rung together at the default spacing sound at 0, 400 and 800 ms; the call at 1200 ms finds
 * the queue empty and ends the rest.
 */
#include "desktop/bell_spacer.h"

#include <QTimer>

BellSpacer::BellSpacer(int spacingMs, Scheduler scheduler, QObject* parent)
    : QObject(parent), m_spacingMs(spacingMs), m_scheduler(std::move(scheduler)) {
    if (!m_scheduler)
        m_scheduler = [this](int delayMs, std::function<void()> task) {
            QTimer::singleShot(delayMs, Qt::PreciseTimer, this, std::move(task));
        };
}

void BellSpacer::ring(std::function<void()> bell) {
    if (m_waiting.size() >= maxWaiting)
        return;
    m_waiting.push_back(std::move(bell));
    if (!m_resting)
        ringNext();
}

void BellSpacer::ringNext() {
    if (m_waiting.empty()) {
        m_resting = false;
        return;
    }
    const std::function<void()> bell = std::move(m_waiting.front());
    m_waiting.pop_front();
    // Set before the bell runs, so a ring() made from inside it only queues and cannot start a
    // second chain.
    m_resting = true;
    bell();
    m_scheduler(m_spacingMs, [this] { ringNext(); });
}
