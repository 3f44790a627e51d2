#pragma once

#include <QObject>
#include <cstddef>
#include <deque>
#include <functional>

// Keeps bells rung in a row apart. The X bell is a click of a few milliseconds: three rung at
// once are heard as one, so each waits until `spacing` has passed since the one before. The
// waiting is done by the event loop, never by blocking it.
class BellSpacer : public QObject {
public:
    // Runs `task` once `delayMs` has passed, from the event loop.
    using Scheduler = std::function<void(int delayMs, std::function<void()> task)>;

    // About the length of the sound theme's bell, which keeps the desktop's bells apart.
    static constexpr int defaultSpacingMs = 400;
    // A burst of refused clicks must not keep the bell going long after them: bells beyond
    // this many waiting are dropped. The alarm's three always fit.
    static constexpr std::size_t maxWaiting = 8;

    // Without a scheduler, a single-shot timer of this object's.
    explicit BellSpacer(int spacingMs = defaultSpacingMs, Scheduler scheduler = {},
                        QObject* parent = nullptr);

    // Rings `bell` now when no bell rang within the spacing, else once its turn comes.
    void ring(std::function<void()> bell);

private:
    void ringNext();

    int m_spacingMs;
    Scheduler m_scheduler;
    std::deque<std::function<void()>> m_waiting;
    bool m_resting = false; // a bell rang less than the spacing ago
};
