#pragma once

#include <QDialog>

class PaintCanvas;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

// Asks for the message that the end of the countdown will show. Not modal: the countdown
// goes on while it is open. Its field is filled once (fillOnce), by the window that made it.
class Demande_message_timer : public QDialog {
    Q_OBJECT
public:
    Demande_message_timer();

    QLabel* StaticText1() const { return m_StaticText1; }
    QPushButton* PushButton1() const { return m_PushButton1; }
    QPushButton* PushButton2() const { return m_PushButton2; }
    QLineEdit* EditField1() const { return m_EditField1; }
    PaintCanvas* Canvas1() const { return m_Canvas1; }

    // Puts the message into the field, the first time only: later changes are not brought in.
    void fillOnce(const QString& message);

    void PushButton1_Action();
    void PushButton2_Action();
    void Canvas1_Paint(QPainter& g);

    // Escape leaves like "Annuler": nothing is chosen.
    void reject() override;

signals:
    // "OK": the message the end of the countdown is to show; the window that asked keeps it.
    void messageChosen(const QString& message);

private:
    bool m_filled = false;

    QLabel* m_StaticText1;
    QPushButton* m_PushButton1;
    QPushButton* m_PushButton2;
    QLineEdit* m_EditField1;
    PaintCanvas* m_Canvas1;
};
