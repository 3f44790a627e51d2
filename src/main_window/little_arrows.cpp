#include "main_window/little_arrows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolButton>

namespace {
QToolButton* makeArrow(Qt::ArrowType type, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRaise(false);
    button->setIconSize(QSize(7, 7));
    return button;
}
} // namespace

LittleArrows::LittleArrows(QWidget* parent)
    : QWidget(parent), m_up(makeArrow(Qt::UpArrow, this)), m_down(makeArrow(Qt::DownArrow, this)) {
    setFocusPolicy(Qt::NoFocus);
    // A click's own signal has no modifiers: they come from the mouse events the arrows saw.
    connect(m_up, &QToolButton::clicked, this, [this] { emit upPressed(m_eventModifiers); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit downPressed(m_eventModifiers); });
    m_up->installEventFilter(this);
    m_down->installEventFilter(this);
}

void LittleArrows::resizeEvent(QResizeEvent*) {
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}

bool LittleArrows::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Ctrl or Alt pressed or let go while an arrow is held changes its next repetitions.
        if (m_held)
            m_eventModifiers = static_cast<QKeyEvent*>(event)->modifiers();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (watched == m_up || watched == m_down) {
            m_eventModifiers = static_cast<QMouseEvent*>(event)->modifiers();
            if (event->type() == QEvent::MouseButtonRelease) {
                watchHeldKeys(false);
                // Once the release's click is signalled, a press with no mouse (an
                // accessibility action) has none of these modifiers.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!m_held)
                            m_eventModifiers = {};
                    },
                    Qt::QueuedConnection);
            } else if (event->type() != QEvent::MouseMove) {
                watchHeldKeys(true);
            }
        }
        break;
    default:
        break;
    }
    return false;
}

void LittleArrows::watchHeldKeys(bool watch) {
    if (watch == m_held)
        return;
    m_held = watch;
    // The keys go to whichever widget has the focus, never to the arrows: the application's
    // events are watched, and only while an arrow is held.
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void LittleArrows::releaseArrows() {
    // setDown(false) also stops the auto-repeat timer.
    m_up->setDown(false);
    m_down->setDown(false);
    watchHeldKeys(false);
}

void LittleArrows::takeKeysIn(QWidget* window) {
    // The arrows take no keyboard focus, so the keys are the window's. Each shortcut is for
    // one set of modifiers, so it presses the arrow with those.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
        for (const bool up : {true, false}) {
            auto* shortcut = new QShortcut(
                QKeySequence(modifiers | (up ? Qt::Key_Plus : Qt::Key_Minus)), window);
            connect(shortcut, &QShortcut::activated, this, [this, up, modifiers] {
                if (!isVisible() || !isEnabled())
                    return;
                if (up)
                    emit upPressed(modifiers);
                else
                    emit downPressed(modifiers);
            });
        }
    }
}
