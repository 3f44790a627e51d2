#pragma once

#include "desktop/platform_services.h"

#include <QWidget>

class QToolButton;

// A small up/down arrows control: two arrow buttons stacked, never taking the keyboard
// focus, repeating while held.
class LittleArrows : public QWidget {
    Q_OBJECT
public:
    explicit LittleArrows(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }
    // Lets go of a held arrow, so that its repetition stops (before a modal message, which
    // would keep the button from ever seeing the mouse released).
    void releaseArrows();
    // "+" and "-" anywhere in `window` (with Ctrl, Alt or both, as for a click) press the
    // arrows whenever they can be clicked; a text field keeps its own "+" and "-".
    void takeKeysIn(QWidget* window);

signals:
    // A press of an arrow, with the modifier keys of the click or the key that made it; a held
    // arrow's repetitions have those of the latest mouse or key event since it was pressed. A
    // press signalled with no event of its own has the keys held now.
    void upPressed(Qt::KeyboardModifiers modifiers = PlatformServices::keyboardModifiers());
    void downPressed(Qt::KeyboardModifiers modifiers = PlatformServices::keyboardModifiers());

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchHeldKeys(bool watch);

    QToolButton* m_up;
    QToolButton* m_down;
    // The modifiers of the latest mouse event on an arrow, or of a key while one is held.
    Qt::KeyboardModifiers m_eventModifiers;
    bool m_held = false; // an arrow held down by the mouse
};
