#pragma once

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
    void upPressed();
    void downPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};
