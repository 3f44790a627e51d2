#include "main_window/little_arrows.h"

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
    connect(m_up, &QToolButton::clicked, this, &LittleArrows::upPressed);
    connect(m_down, &QToolButton::clicked, this, &LittleArrows::downPressed);
}

void LittleArrows::resizeEvent(QResizeEvent*) {
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}

void LittleArrows::releaseArrows() {
    // setDown(false) also stops the auto-repeat timer.
    m_up->setDown(false);
    m_down->setDown(false);
}

void LittleArrows::takeKeysIn(QWidget* window) {
    // The arrows take no keyboard focus, so the keys are the window's.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
        for (const bool up : {true, false}) {
            auto* shortcut = new QShortcut(
                QKeySequence(modifiers | (up ? Qt::Key_Plus : Qt::Key_Minus)), window);
            connect(shortcut, &QShortcut::activated, this, [this, up] {
                if (!isVisible() || !isEnabled())
                    return;
                if (up)
                    emit upPressed();
                else
                    emit downPressed();
            });
        }
    }
}
