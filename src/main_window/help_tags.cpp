/*
 * Sets and clears the French tool tips of the main window and the preferences dialog. Two helpers
 * hold the switchable texts and take an on flag, so both directions cover the same controls. The
 * Methodes functions run them on the shared instances; the HelpTags functions run them on the
 * window they are given and add one fixed tag each.
 */
#include "main_window/help_tags.h"

#include "app/pref_interm.h"
#include "main_window/Window1.h"
#include "main_window/list_box.h"
#include "main_window/little_arrows.h"
#include "main_window/time_display_frame.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

void setMainWindowTags(Window1* w, bool on) {
    // An empty tool tip is how Qt is told to show none, so switching off erases the text and
    // switching on has to supply it again.
    auto tag = [on](QWidget* control, const QString& text) {
        control->setToolTip(on ? text : QString());
    };
    // Over a cell whose text is cut, ListBox::viewportEvent shows that text in place of this tag.
    tag(w->ListBox1(), QStringLiteral("Cette zone liste les temps intermédiaires à droite, et leur "
                                      "commentaire à gauche. Elle peut être sauvegardée."));
    tag(w->efface_liste(),
        QStringLiteral("Cliquez sur ce bouton pour effacer le contenu de la liste."));
    tag(w->bt_depart(), QStringLiteral("Ce bouton fait démarrer le chronomètre ou le timer s'il "
                                       "affiche \"Départ\", l'arrête s'il affiche \"Stop\"."));
    tag(w->bt_pause(),
        QStringLiteral("Ce bouton met le chronomètre en mode pause lorsqu'il affiche "
                       "\"Pause\", reprend le décompte lorsqu'il affiche \"Reprendre\""));
    tag(w->intermediaire(), QStringLiteral("Ce bouton entre dans la liste le temps intermédiaire "
                                           "correspondant exactement au moment du clic."));
    tag(w->reset(),
        QStringLiteral("Ce bouton remet à 0:00:00:00 l'afficheur en mode Chronomètre, ou "
                       "remet l'afficheur au temps désiré en mode Timer."));
    tag(w->Commentaire(),
        QStringLiteral(
            "Entrez dans cette zone un commentaire pour le prochain temps intermédiaire. "
            "Si vous laissez vide,  le commentaire choisi dans les préférences sera "
            "utilisé."));
    tag(w->RadioButton1(),
        QStringLiteral("Permet de passer en mode Chronomètre (le temps augmente à "
                       "partir de 0:00:00:00)."));
    tag(w->RadioButton2(),
        QStringLiteral("Permet de passer en mode Timer (le temps diminue à partir "
                       "d'un temps donné)."));
    tag(w->Rectangle1(),
        QStringLiteral("Affiche le temps qui augmente en mode Chronomètre ou diminue "
                       "en mode Timer."));
}

// CheckBox3 is left out on purpose of the switch: a tag set here would vanish with the others.
void setPreferencesTags(pref_interm* d, bool on) {
    d->CheckBox1()->setToolTip(
        on ? QStringLiteral(
                 "Vous choisissez à l'aide de cette case à cocher si vous désirez que "
                 "VekDuvida vous demande chaque fois d'entrer un message d'alerte pour le "
                 "timer lorsque le temps est écoulé.")
           : QString());
    d->CheckBox2()->setToolTip(
        on ? QStringLiteral("Vous choisissez à l’aide de cette case à cocher si "
                            "les listes de temps doivent afficher les écarts.")
           : QString());
}

} // namespace

// The helpers use both pointers without a check, so each instance() must give a live window.
// Calling this twice only sets the same texts again.
void Methodes::active_helptags() {
    setMainWindowTags(Window1::instance(), true);
    setPreferencesTags(pref_interm::instance(), true);
}

void Methodes::desactive_helptags() {
    setMainWindowTags(Window1::instance(), false);
    setPreferencesTags(pref_interm::instance(), false);
}

// Turns the tags on whatever was set before, so a caller that wants them off has to call
// desactive_helptags() afterwards, not before.
void HelpTags::applyDesignTags(Window1* window) {
    setMainWindowTags(window, true);
    // Set outside setMainWindowTags(), so desactive_helptags() never clears it.
    window->LittleArrows1()->setToolTip(
        QStringLiteral("Augmente ou diminue le timer par pas d'une seconde. Conseil: Ctrl-clic "
                       "fait augmenter le timer par minutes, Alt-clic par heures."));
}

void HelpTags::applyDesignTags(pref_interm* dialog) {
    setPreferencesTags(dialog, true);
    // This box's tag describes the tags themselves and still shows once they are switched off.
    dialog->CheckBox3()->setToolTip(QStringLiteral(
        "Vous choisissez à l'aide de cette case à cocher si les conseils en jaune, comme celui-ci, "
        "s'affichent lorsque la souris s'arrête sur un contrôle."));
}
