// Clearing the list, removing one row, and editing cells in place.
#include "main_window/list_editing.h"
#include "core/Variables_globales.h"
#include "dialogs/Fonctions_fenetres_divreses.h"
#include "dialogs/fenetre_message.h"
#include "dialogs/message_box.h"
#include "main_window/Window1.h"
#include "main_window/list_box.h"

#include <QAbstractItemDelegate>

void Methodes::Effacer_la_liste(Window1* window) {
    RowListModel* rows = window->ListBox1()->rows();
    // An empty list ends here, with no question asked and the numbering left as it is.
    if (rows->count() == 0) {
        showModalMessage(window, QStringLiteral("La liste est déjà vide!"));
        return;
    }
    // Only the first button goes on to clear; any other answer, Escape included since it counts as
    // the second button, leaves both rows and numbering untouched.
    if (Fonctions_fenetres_divreses::type_message(QStringLiteral("Vraiment effacer la liste?"),
                                                  QStringLiteral("Effacer la liste"),
                                                  QStringLiteral("Annuler"), QString(), 3, 2,
                                                  EscapeAnswer::SecondButton) !=
        Answer::FirstButton)
        return;
    rows->removeAllRows();
    window->run().restartNumbering();
}

void Window1::efface_liste_Action() {
    Methodes::Effacer_la_liste(this);
}

void Window1::_EditClear_Action() {
    Methodes::Effacer_la_liste(this);
}

void Window1::_meneditionitemeffacerlaligne_Action() {
    const int i = m_ListBox1->selectedRow();
    // A negative index means no selection, and must not reach removeRowAt().
    if (i < 0)
        showModalMessage(this, QStringLiteral("Aucune ligne sélectionnée!"));
    else
        m_ListBox1->rows()->removeRowAt(i);
}

// The columns are opened before edit() is called, because a Qt view refuses to edit a cell whose
// model does not report it as editable.
void Window1::ListBox1_DoubleClick() {
    for (int column = 0; column < RowListModel::columnCountValue; ++column)
        m_ListBox1->rows()->setColumnEditable(column, true);
    // The double-clicked cell is edited at once.
    const QModelIndex cell = m_ListBox1->currentIndex();
    if (cell.isValid())
        m_ListBox1->edit(cell);
}

// Undoes what ListBox1_DoubleClick() opened. Every column is locked again, whichever cell the
// action came from, so the row and column are not used.
void Window1::ListBox1_CellAction(qint32 /*row*/, qint32 /*column*/) {
    for (int column = 0; column < RowListModel::columnCountValue; ++column)
        m_ListBox1->rows()->setColumnEditable(column, false);
}
