#pragma once

#include "dialogs/two_button_dialog.h"

#include <QString>
#include <QtGlobal>

// The two modal questions through which every question is put to the user. Both block
// until a button hides the dialog; the caller then reads OK of the same dialog.
namespace Fonctions_fenetres_divreses {

// Shows fenetre_answer; returns the confirmed text, or "" when the first button was used.
// Escape and the close button count as the first button ("Annuler" in every use).
QString Type_answer(const QString& message, const QString& proposedText,
                    const QString& firstCaption, const QString& secondCaption, const QString& title,
                    qint32 icon, qint32 defaultSelector);

// Shows fenetre_message. onEscape tells what Escape and the close button answer; with
// EscapeAnswer::Neither the caller reads leftUnanswered() of the dialog.
void type_message(const QString& message, const QString& firstCaption, const QString& secondCaption,
                  const QString& title, qint32 icon, qint32 defaultSelector,
                  EscapeAnswer onEscape = EscapeAnswer::FirstButton);

} // namespace Fonctions_fenetres_divreses
