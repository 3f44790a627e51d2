#pragma once

#include "core/single_instance.h"
#include "dialogs/two_button_dialog.h"

// The two-button question: an icon, a message and two buttons.
class fenetre_message : public TwoButtonDialog, public SingleInstance<fenetre_message> {
    Q_OBJECT
public:
    fenetre_message();
};
