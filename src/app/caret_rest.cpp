#include "app/caret_rest.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

CaretRest::CaretRest(int restAfterMs, QObject* parent)
    : QObject(parent), m_restAfterMs(restAfterMs) {
    m_sinceInput.start();
    // A timer of its own would wake the program once more, out of step with its second.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &CaretRest::restWhenDue);
    qApp->installEventFilter(this);
}

CaretRest::~CaretRest() {
    wake();
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
        // Once per event, however many widgets it passes through: the restart is all it costs.
        wake();
        m_sinceInput.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::restWhenDue() {
    if (!m_resting && m_sinceInput.hasExpired(m_restAfterMs))
        rest();
}

void CaretRest::rest() {
    if (m_resting)
        return;
    QStyleHints* hints = QGuiApplication::styleHints();
    m_flashTime = hints->cursorFlashTime();
    if (m_flashTime <= 0)
        return; // carets that never blink have nothing to rest from
    m_resting = true;
    // 0: no blinking, the caret shown steadily.
    hints->setCursorFlashTime(0);
}

void CaretRest::wake() {
    if (!m_resting)
        return;
    m_resting = false;
    QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}
