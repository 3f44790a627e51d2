#pragma once

#include "dialogs/two_button_dialog.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The two modal questions through which every question is put to the user. Each makes its
// dialog, blocks until it is answered and returns the answer.
namespace Fonctions_fenetres_divreses {

// Asks through a fenetre_answer; returns the confirmed text (the second button), or nothing
// when the first button, Escape or the close button ("Annuler" in every use) cancelled it.
std::optional<QString> Type_answer(const QString& message, const QString& proposedText,
                                   const QString& firstCaption, const QString& secondCaption,
                                   const QString& title, qint32 icon, qint32 defaultSelector);

// Asks through a fenetre_message; returns the button that answered. onEscape tells what
// Escape and the close button answer: with EscapeAnswer::Neither, Answer::Unanswered.
Answer type_message(const QString& message, const QString& firstCaption,
                    const QString& secondCaption, const QString& title, qint32 icon,
                    qint32 defaultSelector, EscapeAnswer onEscape = EscapeAnswer::FirstButton);

} // namespace Fonctions_fenetres_divreses
