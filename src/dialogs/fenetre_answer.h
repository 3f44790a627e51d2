#pragma once

#include "core/single_instance.h"
#include "dialogs/two_button_dialog.h"

class QPlainTextEdit;

// The comment prompt: an icon, a message, a text area with a proposed text, two buttons.
class fenetre_answer : public TwoButtonDialog, public SingleInstance<fenetre_answer> {
    Q_OBJECT
public:
    fenetre_answer();

    QPlainTextEdit* EditField1() const { return m_EditField1; }

    // Confirming keeps the confirmed text as the current list's comment.
    void PushButton2_Action() override;

private:
    QPlainTextEdit* m_EditField1;
};
