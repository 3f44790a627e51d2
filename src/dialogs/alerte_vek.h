#pragma once

#include "core/single_instance.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The alert shown when a countdown ends: the user's message and "OK", in front of every
// other window. Closing it with its close box destroys it; the next reference makes a new one.
class alerte_vek : public QDialog, public SingleInstance<alerte_vek> {
    Q_OBJECT
public:
    alerte_vek();

    QLabel* StaticText1() const { return m_StaticText1; }
    QPushButton* PushButton1() const { return m_PushButton1; }

    void PushButton1_Action();
    // Shows the alert in front. With takeFocus it takes the keyboard, so that Return or
    // Escape closes it; without, the window the user is working in keeps it.
    void showInFront(bool takeFocus);

signals:
    // Hidden by the program or the person (OK, its close box, Escape, a new run, Initialiser),
    // not by the window system (a minimised desktop).
    void dismissed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_StaticText1;
    QPushButton* m_PushButton1;
};
