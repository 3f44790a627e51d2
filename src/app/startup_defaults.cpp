#include "app/startup_defaults.h"

#include "core/Variables_globales.h"
#include "core/clock_sources.h"
#include "main_window/Window1.h"
#include "main_window/fonts.h"
#include "main_window/idle_state.h"
#include "main_window/list_box.h"
#include "main_window/little_arrows.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace StartupDefaults {

void applyBuiltInStart() {
    namespace V = Variables_globales;
    const QDateTime now = WallClock::now();
    V::no_de_chrono = 1;
    V::no_de_intermediaire = 1;
    V::no_sauvetage = 1;

    Window1* w = Window1::instance();
    w->GroupBox2()->setTitle(QStringLiteral("Etiquette pour le temps de départ"));
    w->StaticText3()->setText(WallClock::longDateText(now));
    w->bt_depart()->setText(QStringLiteral("Départ"));
    w->setDefaultButton(w->bt_depart(), true);
    w->StaticText2()->setFont(designFont(QStringLiteral("helvetica"), 24));
    w->ListBox1()->rows()->setColumnAlignment(1, Qt::AlignRight);
    w->ListBox1()->rows()->setColumnAlignment(2, Qt::AlignRight);

    w->Preference_vek_Timer().setText(QStringLiteral("300"));
    w->StaticText1().setText(QStringLiteral("300"));
    w->RadioButton1()->setChecked(true);
    w->LittleArrows1()->hide();
    V::demande_message_ou_pas = false;
    V::voir_ecarts = true;
    V::pref_texte_timer = QStringLiteral("Temps écoulé!");
    V::pref_tips = true;

    Methodes::etat_repos();
}

} // namespace StartupDefaults
