#include "dialogs/Fonctions_fenetres_divreses.h"

#include "dialogs/alert_icon_canvas.h"
#include "dialogs/fenetre_answer.h"
#include "dialogs/fenetre_message.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace Fonctions_fenetres_divreses {

namespace {
void setCommonParts(TwoButtonDialog* dialog, const QString& message, const QString& firstCaption,
                    const QString& secondCaption) {
    // Messages break their lines with carriage returns; the label breaks on line feeds.
    dialog->StaticText1()->setText(QString(message).replace(u'\r', u'\n'));
    dialog->PushButton1()->setText(firstCaption);
    dialog->PushButton2()->setText(secondCaption);
}

void setIconAndDefault(TwoButtonDialog* dialog, const QString& title, qint32 icon,
                       qint32 defaultSelector) {
    dialog->setWindowTitle(title);
    dialog->icone_fenetre = icon;
    dialog->Canvas1()->update();
    dialog->selectDefaultButton(defaultSelector);
}
} // namespace

std::optional<QString> Type_answer(const QString& message, const QString& proposedText,
                                   const QString& firstCaption, const QString& secondCaption,
                                   const QString& title, qint32 icon, qint32 defaultSelector) {
    fenetre_answer question;
    fenetre_answer* dialog = &question;
    setCommonParts(dialog, message, firstCaption, secondCaption);
    dialog->propose(proposedText);
    setIconAndDefault(dialog, title, icon, defaultSelector);
    dialog->setEscapeAnswer(EscapeAnswer::FirstButton);
    // Text typed at once lands in the text area.
    dialog->EditField1()->setFocus(Qt::OtherFocusReason);
    return dialog->askForText();
}

Answer type_message(const QString& message, const QString& firstCaption,
                    const QString& secondCaption, const QString& title, qint32 icon,
                    qint32 defaultSelector, EscapeAnswer onEscape) {
    fenetre_message question;
    fenetre_message* dialog = &question;
    setCommonParts(dialog, message, firstCaption, secondCaption);
    setIconAndDefault(dialog, title, icon, defaultSelector);
    dialog->setEscapeAnswer(onEscape);
    // The focus starts on the button that Return presses, so Return and the space bar give the
    // same answer; every question that a command asks has it on the answer that loses nothing,
    // so a key still held from that command (the space bar on "Effacer la liste", say) cannot
    // answer the other. With no such button the focus is on the answer Escape gives.
    QPushButton* focused = dialog->PushButton1()->isDefault()      ? dialog->PushButton1()
                           : dialog->PushButton2()->isDefault()    ? dialog->PushButton2()
                           : onEscape == EscapeAnswer::FirstButton ? dialog->PushButton1()
                                                                   : dialog->PushButton2();
    focused->setFocus(Qt::OtherFocusReason);
    return dialog->ask();
}

} // namespace Fonctions_fenetres_divreses
