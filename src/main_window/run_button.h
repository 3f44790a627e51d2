#pragma once

#include <QPushButton>
#include <optional>

class QInputEvent;

// A button of the run (Départ, Pause, Intermédiaire, Initialiser) that knows when it was
// pressed: a click is made when the mouse button or the space bar is let go, but the time it
// records is that of the press. A press dragged off the button makes no click, as on any
// button.
class RunButton : public QPushButton {
    Q_OBJECT
public:
    explicit RunButton(const QString& text, QWidget* parent = nullptr);

    // The counter reading of the press that makes the click being handled now; the counter
    // read now for a click with no press of its own (a menu, a script, a test's click()).
    double pressReading() const;

    // A click made by a key that reached the window rather than the button (Return pressing
    // the default button), dated by that key's event.
    void clickPressedBy(const QInputEvent* event);
    // A click asked from outside the window, pressed at the counter reading `at`.
    void clickPressedAt(double at);

protected:
    bool event(QEvent* event) override;

private:
    std::optional<double> m_pressReading;
};
