#pragma once

#include "dialogs/two_button_dialog.h"

#include <QString>
#include <optional>

class QPlainTextEdit;

// The comment prompt: an icon, a message, a text area with a proposed text, two buttons.
class fenetre_answer : public TwoButtonDialog {
    Q_OBJECT
public:
    explicit fenetre_answer(QWidget* parent = nullptr);

    // Shows the prompt, modal; the text confirmed with the second button ("Continuer"), or
    // nothing when the first button, Escape or the close button cancelled it.
    std::optional<QString> askForText();

    QPlainTextEdit* EditField1() const { return m_EditField1; }

    // Puts a text into the text area, a line of megabytes shown broken into lines that the
    // text area lays out at once (LongLines). Those breaks are for the eye only: they are
    // never part of the text, edited or not.
    void propose(const QString& text);
    // The text area's text: the proposed text itself as long as the user has not changed it,
    // else the text as edited, without the breaks made for the eye.
    QString text() const;
    // Confirming takes the text as it stands, before the dialog hides.
    void PushButton2_Action() override;

private:
    void followEdit(int position, int charsRemoved, int charsAdded);

    QPlainTextEdit* m_EditField1;
    QString m_proposed;
    QString m_answer;
    bool m_proposing = false;
    bool m_edited = false;
};
