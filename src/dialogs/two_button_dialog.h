#pragma once

#include <QDialog>

class PaintCanvas;
class QLabel;
class QPainter;
class QPushButton;

// What Escape and the window's close button answer: the button that changes and loses
// nothing, or neither button when both would change something.
enum class EscapeAnswer { FirstButton, SecondButton, Neither };

// What the two question dialogs share: an icon, a message, two buttons and the flag OK
// that tells which button hid the dialog. Escape and the close button give the answer set
// for the question (the first button unless told otherwise); OK is always set, so a stale
// value is never read.
class TwoButtonDialog : public QDialog {
    Q_OBJECT
public:
    bool OK = false;
    qint32 icone_fenetre = 0;

    void setEscapeAnswer(EscapeAnswer answer) { m_escapeAnswer = answer; }
    // True when the dialog was last left with Escape or its close button and the question
    // has no safe button: neither answer was given.
    bool leftUnanswered() const { return m_leftUnanswered; }
    // Clears the unanswered mark, before the dialog is shown again.
    void prepareToAsk() { m_leftUnanswered = false; }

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
    // A question takes the keyboard when it shows, also when it is asked again right after
    // the same dialog was answered and hidden.
    void showEvent(QShowEvent* event) override;

private:
    void setDefaultMark(QPushButton* button, bool marked);

    EscapeAnswer m_escapeAnswer = EscapeAnswer::FirstButton;
    bool m_leftUnanswered = false;

    QLabel* m_StaticText1;
    QPushButton* m_PushButton1;
    QPushButton* m_PushButton2;
    PaintCanvas* m_Canvas1;
};
