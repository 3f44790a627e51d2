#pragma once

#include <QDialog>

class PaintCanvas;
class QLabel;
class QPainter;
class QPushButton;

// What the two question dialogs share: an icon, a message, two buttons and the flag OK
// that tells which button hid the dialog. Escape and the window's close button count as
// the first button, so OK always tells what the user chose.
class TwoButtonDialog : public QDialog {
    Q_OBJECT
public:
    bool OK = false;
    qint32 icone_fenetre = 0;

    QLabel* StaticText1() const { return m_StaticText1; }
    QPushButton* PushButton1() const { return m_PushButton1; }
    QPushButton* PushButton2() const { return m_PushButton2; }
    PaintCanvas* Canvas1() const { return m_Canvas1; }

    virtual void PushButton1_Action();
    virtual void PushButton2_Action();
    void Canvas1_Paint(QPainter& g);

    // Default-button selector: 1 marks PushButton1, 2 marks PushButton2 (the other
    // button's mark is left as it was), any other value takes the mark off PushButton2 and
    // then off PushButton1. Return presses the button marked most recently.
    void selectDefaultButton(qint32 selector);
    bool hasDefaultMark(const QPushButton* button) const;

    void reject() override;

protected:
    explicit TwoButtonDialog(QSize size);
    void placeCommonControls(QRect message, QRect button1, QRect button2,
                             const QString& buttonFont);

private:
    void setDefaultMark(QPushButton* button, bool marked);

    QLabel* m_StaticText1;
    QPushButton* m_PushButton1;
    QPushButton* m_PushButton2;
    PaintCanvas* m_Canvas1;
};
