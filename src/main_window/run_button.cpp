#include "main_window/run_button.h"

#include "core/clock_sources.h"
#include "desktop/input_event_time.h"

#include <QKeyEvent>
#include <QMouseEvent>

RunButton::RunButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

double RunButton::pressReading() const {
    return m_pressReading ? *m_pressReading : MicrosecondCounter::read();
}

void RunButton::clickPressedBy(const QInputEvent* event) {
    clickPressedAt(InputEventTime::counterReadingOf(event));
}

void RunButton::clickPressedAt(double at) {
    m_pressReading = at;
    click();
    m_pressReading.reset();
}

namespace {

// The keys that click a push button: the space bar when let go, Return and Enter at once
// when it is the default button, Select on some keypads.
bool clickingKey(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        return true;
    default:
        return false;
    }
}

} // namespace

bool RunButton::event(QEvent* event) {
    bool endsAClick = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // the second press of a double click is a press too
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_pressReading = InputEventTime::counterReadingOf(static_cast<QInputEvent*>(event));
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (clickingKey(key) && !key->isAutoRepeat())
            m_pressReading = InputEventTime::counterReadingOf(key);
        // Return and Enter click at once, within the press itself.
        endsAClick = key->key() != Qt::Key_Space;
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusOut:
    case QEvent::Hide:
        endsAClick = true;
        break;
    default:
        break;
    }
    const bool handled = QPushButton::event(event);
    // The press is done with once its click, if any, has been handled.
    if (endsAClick && !isDown())
        m_pressReading.reset();
    return handled;
}
