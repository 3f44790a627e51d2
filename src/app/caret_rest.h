#pragma once

#include <QElapsedTimer>
#include <QObject>

// A text caret stops blinking after a while without typing, as the desktop's own toolkits do:
// a blinking caret repaints its field twice a second, and wakes the machine with it, for as
// long as the program stays open. It stays shown, steady, and blinks again at the next key
// or click. It arms no timer of its own: the rest comes at the first time the program wakes
// anyway once the time is up (the caret's own blink, the clock's second).
class CaretRest : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultRestAfterMs = 10000;

    // Watches the application's input; restAfterMs of none puts carets to rest.
    explicit CaretRest(int restAfterMs = defaultRestAfterMs, QObject* parent = nullptr);
    ~CaretRest() override;

    bool isResting() const { return m_resting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restWhenDue();
    void rest();
    void wake();

    QElapsedTimer m_sinceInput;
    qint64 m_restAfterMs;
    int m_flashTime = 0; // the desktop's own, given back on waking
    bool m_resting = false;
};
