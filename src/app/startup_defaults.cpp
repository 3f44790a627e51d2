/*
 * Gives the main window and the preferences dialog their first values, either built in or read
 * from the preferences file. applyBuiltInStart runs the whole built-in sequence, while
 * applyStoredPreferences takes the place of the built-in preferences step when there are stored
 * values. Both preference functions write the window's preferences and the dialog's check boxes
 * side by side, because the dialog doesn't reload all its boxes when it opens.
 */
#include "app/startup_defaults.h"

#include "app/desktop_notification.h"
#include "app/pref_interm.h"
#include "core/Methodes.h"
#include "core/Variables_globales.h"
#include "core/clock_sources.h"
#include "core/numbers.h"
#include "core/preferences_file.h"
#include "desktop/fonts.h"
#include "main_window/Window1.h"
#include "main_window/idle_state.h"
#include "main_window/list_box.h"
#include "main_window/little_arrows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace V = Variables_globales;

namespace StartupDefaults {

void resetRunCounters() {
    Window1::instance()->run().configure({.runNumber = 1, .intermediateNumber = 1});
}

// Call it once for a window, since each call adds the two notification connections again.
void applyStartCaptions(const QDateTime& now) {
    Window1* w = Window1::instance();
    // The desktop hears of the countdown's end while the user is elsewhere, and of its end
    // being old news.
    QObject::connect(w, &Window1::countdownEndedUnseen, w, &DesktopNotification::countdownEnded);
    QObject::connect(w, &Window1::runStarted, w, [] { DesktopNotification::withdraw(); });
    w->GroupBox2()->setTitle(QStringLiteral("Etiquette pour le temps de départ"));
    w->StaticText3()->setText(WallClock::longDateText(now));
    w->bt_depart()->setText(QStringLiteral("Départ"));
    w->setDefaultButton(w->bt_depart(), true);
    w->StaticText2()->setFont(designFont(QStringLiteral("helvetica"), 24));
    // Columns count from 0, so these are the second and third; the first keeps its alignment.
    w->ListBox1()->rows()->setColumnAlignment(1, Qt::AlignRight);
    w->ListBox1()->rows()->setColumnAlignment(2, Qt::AlignRight);
}

void applyBuiltInPreferences() {
    Window1* w = Window1::instance();
    // The mode is configured before showRunControls, which is given no mode of its own.
    w->run().configure({.mode = RunMode::Chronometre, .countdownSetting = QStringLiteral("300")});
    w->showRunControls();
    pref_interm* dialog = pref_interm::instance();
    UserPreferences& preferences = w->preferences();
    preferences.askForAlertMessage = false;
    dialog->CheckBox1()->setChecked(false);
    preferences.showDifferences = true;
    // The dialog's constructor checks all three boxes, and opening it refills just the first. The
    // others must follow the preferences here.
    dialog->CheckBox2()->setChecked(true);
    // No field to fill alongside: fillAndShow loads the message at each opening.
    preferences.alertMessage = QStringLiteral("Temps écoulé!");
    preferences.showHelpTags = true;
    dialog->CheckBox3()->setChecked(true);
}

void applyStoredPreferences(const PreferencesFile::Preferences& stored) {
    Window1* w = Window1::instance();
    pref_interm* dialog = pref_interm::instance();
    UserPreferences& preferences = w->preferences();
    preferences.askForAlertMessage = stored.askForAlertMessage;
    dialog->CheckBox1()->setChecked(stored.askForAlertMessage);
    preferences.showDifferences = stored.showDifferences;
    // If false were stored and this box stayed checked from the constructor, the next OK would
    // turn the differences back on.
    dialog->CheckBox2()->setChecked(stored.showDifferences);
    preferences.showHelpTags = stored.showHelpTags;
    dialog->CheckBox3()->setChecked(stored.showHelpTags);
    if (stored.showHelpTags)
        Methodes::active_helptags();
    else
        Methodes::desactive_helptags();
    preferences.alertMessage = stored.alertMessage;
    w->run().configure({.mode = stored.chronometreMode ? RunMode::Chronometre : RunMode::Timer,
                        .countdownSetting = stored.countdownSetting,
                        .intermediateLabel = stored.intermediateLabel});
    w->showRunControls();
    // The display shows the setting the countdown will start from.
    if (!stored.chronometreMode)
        w->StaticText2()->setText(
            Methodes::regle_timer(static_cast<double>(w->run().state().setting.seconds())));
}

void applyBuiltInStart() {
    // The clock is read once here and passed on as the date to show.
    const QDateTime now = WallClock::now();
    resetRunCounters();
    V::no_sauvetage = 1;
    applyStartCaptions(now);
    Window1::instance()->placeWindow(20, 50, 357, 520);
    applyBuiltInPreferences();
    Methodes::etat_repos(Window1::instance());
}

} // namespace StartupDefaults
