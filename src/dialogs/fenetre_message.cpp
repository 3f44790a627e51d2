/*
 * Sets the size and control rectangles of the question window; TwoButtonDialog does the rest.
 */
#include "dialogs/fenetre_message.h"

fenetre_message::fenetre_message(QWidget* parent) : TwoButtonDialog(QSize(346, 195), parent) {
    placeCommonControls({68, 11, 265, 114}, {76, 143, 125, 20}, {220, 143, 113, 20},
                        QStringLiteral("Helvetica"));
}
