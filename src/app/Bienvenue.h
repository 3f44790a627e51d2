#pragma once

#include "core/single_instance.h"

#include <QDialog>

class QLabel;
class QTimer;

// The welcome window, and later the About window: the picture with the version text. At
// start-up a countdown of two 700 ms ticks hides it and shows the main window, idle; a
// click hides it at any time.
class Bienvenue : public QDialog, public SingleInstance<Bienvenue> {
    Q_OBJECT
public:
    Bienvenue();

    QLabel* StaticText2() const { return m_StaticText2; }
    QLabel* Temporise() const { return m_Temporise; }
    QTimer* Timer1() const { return m_Timer1; }

    void Timer1_Action();

    // The picture for a screen of `devicePixelRatio` device pixels a point, at the window's
    // size: above 1 it comes from the drawing at twice the size, so that it is sharp at 1.5
    // and 2 alike. Null when it cannot be read.
    static QPixmap picture(qreal devicePixelRatio = 1.0);
    // Starts decoding the picture for that density on a thread of its own, so that the
    // window's first paint finds it ready.
    static void decodePictureAhead(qreal devicePixelRatio);

    // Escape hides the window as a click does; the countdown, if running, goes on.
    void reject() override;

signals:
    // At the end of the window's first paint.
    void firstPainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A close request (the window manager, Alt+F4) only hides it: it never ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    void Open();

    QLabel* m_StaticText2;
    QLabel* m_Temporise;
    QTimer* m_Timer1;
    bool m_painted = false;
};
