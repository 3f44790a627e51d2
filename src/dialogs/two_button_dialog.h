#pragma once

#include <QDialog>

class PaintCanvas;
class QLabel;
class QPainter;
class QPushButton;

// What Escape and the window's close button answer: the button that changes and loses
// nothing, or neither button when both would change something.
enum class EscapeAnswer { FirstButton, SecondButton, Neither };

// Which button answered a question. Unanswered: Escape or the close button left a question
// that has no safe button (EscapeAnswer::Neither).
enum class Answer { Unanswered, FirstButton, SecondButton };

// What the two question dialogs share: an icon, a message and two buttons. A question is
// made where it is asked, and ask() gives its answer as a value. Escape and the close button
// give the answer set for the question (the first button unless told otherwise).
class TwoButtonDialog : public QDialog {
    Q_OBJECT
public:
    qint32 icone_fenetre = 0;

    void setEscapeAnswer(EscapeAnswer answer) { m_escapeAnswer = answer; }
    // Shows the question, modal, and returns once a button, Escape or the close button has
    // answered it.
    Answer ask();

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
    TwoButtonDialog(QSize size, QWidget* parent);
    void placeCommonControls(QRect message, QRect button1, QRect button2,
                             const QString& buttonFont);
    // A question takes the keyboard when it shows, also when it is asked again right after
    // the same dialog was answered and hidden.
    void showEvent(QShowEvent* event) override;

private:
    void setDefaultMark(QPushButton* button, bool marked);

    EscapeAnswer m_escapeAnswer = EscapeAnswer::FirstButton;

    QLabel* m_StaticText1;
    QPushButton* m_PushButton1;
    QPushButton* m_PushButton2;
    PaintCanvas* m_Canvas1;
};
