#include "dialogs/fenetre_answer.h"

#include "core/Variables_globales.h"
#include "main_window/fonts.h"

#include <QPlainTextEdit>
#include <QPushButton>

fenetre_answer::fenetre_answer()
    : TwoButtonDialog(QSize(325, 177)), m_EditField1(new QPlainTextEdit(this)) {
    m_EditField1->setGeometry(13, 59, 298, 77);
    m_EditField1->setFont(systemDesignFont(12));
    m_EditField1->setTabChangesFocus(true);
    m_EditField1->setAccessibleName(QStringLiteral("Commentaire du chronométrage"));
    m_EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeCommonControls({68, 11, 238, 57}, {64, 144, 119, 20}, {193, 144, 119, 20},
                        QStringLiteral("helvetica"));
    // The text area comes first in the tab order.
    setTabOrder(m_EditField1, PushButton1());
    setTabOrder(PushButton1(), PushButton2());
}

void fenetre_answer::PushButton2_Action() {
    OK = true;
    Variables_globales::Commentaire_encours = m_EditField1->toPlainText();
    hide();
}
