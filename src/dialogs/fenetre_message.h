#pragma once

#include "dialogs/two_button_dialog.h"

// The two-button question: an icon, a message and two buttons.
class fenetre_message : public TwoButtonDialog {
    Q_OBJECT
public:
    explicit fenetre_message(QWidget* parent = nullptr);
};
