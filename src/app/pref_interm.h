#pragma once

#include "core/single_instance.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The preferences dialog: the intermediate-time label, the alert message, asking for it at
// each start, the difference column and the help tags. Made once, hidden, then only shown
// and hidden, so its check boxes keep their state between openings.
class pref_interm : public QDialog, public SingleInstance<pref_interm> {
    Q_OBJECT
public:
    pref_interm();

    QLabel* StaticText1() const { return m_StaticText1; }
    QLineEdit* chaine_interm() const { return m_chaine_interm; }
    QLabel* StaticText2() const { return m_StaticText2; }
    QLineEdit* timer_defaut() const { return m_timer_defaut; }
    QCheckBox* CheckBox1() const { return m_CheckBox1; }
    QCheckBox* CheckBox2() const { return m_CheckBox2; }
    QCheckBox* CheckBox3() const { return m_CheckBox3; }
    QPushButton* PushButton3() const { return m_PushButton3; }
    QPushButton* PushButton2() const { return m_PushButton2; }
    QPushButton* PushButton1() const { return m_PushButton1; }

    // Fills the two fields and the first check box from the current values, then shows the
    // dialog without waiting for it. When it is already open, it is only brought to the front
    // (and back from the task bar), as the user left it.
    void fillAndShow();

    void PushButton1_Action(); // OK
    void PushButton2_Action(); // Annuler
    void PushButton3_Action(); // Par défaut

    void reject() override { PushButton2_Action(); }

    // Shows or removes the help tags of the first two check boxes; the third one's stays.
    void setHelpTags(bool shown);

private:
    QLabel* m_StaticText1;
    QLineEdit* m_chaine_interm;
    QFrame* m_Separator1;
    QLabel* m_StaticText2;
    QLineEdit* m_timer_defaut;
    QCheckBox* m_CheckBox1;
    QFrame* m_Separator2;
    QCheckBox* m_CheckBox2;
    QFrame* m_Separator3;
    QCheckBox* m_CheckBox3;
    QPushButton* m_PushButton3;
    QPushButton* m_PushButton2;
    QPushButton* m_PushButton1;
};

namespace Methodes {

// Install the help tags of the main window and of the preferences dialog's first two check
// boxes / remove them. The arrows' tag and the third check box's tag stay either way.
void active_helptags();
void desactive_helptags();

} // namespace Methodes
