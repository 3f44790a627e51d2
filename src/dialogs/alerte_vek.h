#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The alert shown when a countdown ends: the user's message and "OK", in front of every
// other window. Owned by the main window, which makes it at its first use; closing it with its
// close box destroys it, and the next use makes a new one.
// The window keeps its design size for a message of up to two lines and grows for a longer
// one, within the screen, so that the whole message shows.
class alerte_vek : public QDialog {
    Q_OBJECT
public:
    alerte_vek();

    QLabel* StaticText1() const { return m_StaticText1; }
    QPushButton* PushButton1() const { return m_PushButton1; }

    void PushButton1_Action();
    // Shows the alert in front. With takeFocus it takes the keyboard, so that Return or
    // Escape closes it; without, the window the user is working in keeps it.
    void showInFront(bool takeFocus);

    // Fitted to its message each time it is shown, and when the message changes while shown.
    void setVisible(bool visible) override;

signals:
    // Hidden by the program or the person (OK, its close box, Escape, a new run, Initialiser),
    // not by the window system (a minimised desktop).
    void dismissed();

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Sizes the label to its message (wider only when the screen is too short for it), moves
    // "OK" below it and the window around them, and keeps a window already placed on screen.
    void fitToMessage();

    QLabel* m_StaticText1;
    QPushButton* m_PushButton1;
};
