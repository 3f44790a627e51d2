#pragma once

#include <QString>
#include <QtGlobal>

// The two modal questions through which every question is put to the user. Both block
// until a button hides the dialog; the caller then reads OK of the same dialog.
namespace Fonctions_fenetres_divreses {

// Shows fenetre_answer; returns the confirmed text, or "" when the first button was used.
QString Type_answer(const QString& message, const QString& proposedText,
                    const QString& firstCaption, const QString& secondCaption, const QString& title,
                    qint32 icon, qint32 defaultSelector);

// Shows fenetre_message.
void type_message(const QString& message, const QString& firstCaption, const QString& secondCaption,
                  const QString& title, qint32 icon, qint32 defaultSelector);

} // namespace Fonctions_fenetres_divreses
