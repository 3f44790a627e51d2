/*
 * Drives the preferences dialog and the main window together, through key presses, button clicks
 * and direct calls, and checks what the dialog shows, what it stores and what changes in the
 * window. Three things are compared: the dialog's fields, the stored values (the label in the
 * run's state, the rest in the main window's preferences), and visible effects such as tool tips
 * and column widths. The dialog is reached through a shared instance, so each test relies on a
 * fresh fixture before it and on the dialog being hidden after it. Tests that expect a particular
 * stored value set it before opening the dialog.
 */
#include "app/appli.h"
#include "app/application_interface.h"
#include "app/pref_interm.h"
#include "main_window/list_box.h"
#include "main_window/little_arrows.h"
#include "main_window/time_display_frame.h"
#include "menus/Menu.h"
#include "run_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolTip>
#include <memory>

namespace V = Variables_globales;

namespace {
// Compared to the letter, so the two spaces after "vide," belong to the expected text.
const QString commentTag = QStringLiteral(
    "Entrez dans cette zone un commentaire pour le prochain temps intermédiaire. Si vous laissez "
    "vide,  le commentaire choisi dans les préférences sera utilisé.");
// This text has typographic apostrophes where the others have straight ones; evening them out
// would fail the comparison.
const QString differencesTag = QStringLiteral(
    "Vous choisissez à l’aide de cette case à cocher si les listes de temps doivent afficher les "
    "écarts.");
const QString departTag = QStringLiteral("Ce bouton fait démarrer le chronomètre ou le timer s'il "
                                         "affiche \"Départ\", l'arrête s'il affiche \"Stop\".");
const QString pauseTag = QStringLiteral("Ce bouton met le chronomètre en mode pause lorsqu'il "
                                        "affiche \"Pause\", reprend le décompte lorsqu'il affiche "
                                        "\"Reprendre\"");
} // namespace

// Qt Test runs the private slots in the order declared, with init and cleanup around each test and
// each data row; a slot ending in _data only supplies the rows for the test of that name.
class PreferencesDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init() { f = std::make_unique<RunFixture>(); }
    // Also runs after a failed test, which returns early and may leave the modal dialog open. The
    // dialog is hidden while the fixture still exists, and the windows are listed only once the
    // fixture is gone, so that one left on screen is reported against the test that left it.
    void cleanup() {
        pref_interm::instance()->hide();
        f.reset();
        QCOMPARE(shownWindows(), QStringList());
    }

    void openingFillsFromTheCurrentValues();
    void askedAgainWhileOpenKeepsWhatWasTyped_data();
    void askedAgainWhileOpenKeepsWhatWasTyped();
    void okStoresEverything();
    void differenceColumnFollowsTheSecondBox();
    void cancelAndDefaults();
    void helpTagsSwitchOffAndOnExactly();
    void cutCellShowsItsTextWithHelpTagsOff();
    void layout();

private:
    // Set only between init and cleanup; null outside them.
    std::unique_ptr<RunFixture> f;
};

void PreferencesDialogTest::openingFillsFromTheCurrentValues() {
    // Neither text is a default one, so a dialog filled with defaults instead of the current
    // values would fail. The label's trailing space has to survive too.
    f->w->run().configure({.intermediateLabel = QStringLiteral("Tour ")});
    Window1::instance()->preferences().alertMessage = QStringLiteral("Pizza");
    Window1::instance()->preferences().askForAlertMessage = false;
    // Goes through the menu's own action, so its connection to the dialog is checked as well;
    // other tests call the slot directly.
    f->w->menu()->meneditionitempref()->trigger();
    pref_interm* d = pref_interm::instance();
    QVERIFY(d->isVisible());
    QVERIFY(d->isModal());
    QCOMPARE(d->chaine_interm()->text(), QStringLiteral("Tour "));
    QCOMPARE(d->timer_defaut()->text(), QStringLiteral("Pizza"));
    QVERIFY(!d->CheckBox1()->isChecked());
}

void PreferencesDialogTest::askedAgainWhileOpenKeepsWhatWasTyped_data() {
    QTest::addColumn<bool>("minimised");
    QTest::newRow("behind the main window") << false;
    QTest::newRow("minimised") << true;
}

// "preferences" asked from the desktop or the command line while the dialog is open brings it
// to the front as the user left it.
void PreferencesDialogTest::askedAgainWhileOpenKeepsWhatWasTyped() {
    // All three fields are changed from their stored values: "Tour " becomes "Étape ", "Pizza"
    // becomes "Pizza chaude" and the unchecked box is checked. A second request that filled the
    // dialog again would undo each one.
    QFETCH(bool, minimised);
    f->w->run().configure({.intermediateLabel = QStringLiteral("Tour ")});
    Window1::instance()->preferences().alertMessage = QStringLiteral("Pizza");
    Window1::instance()->preferences().askForAlertMessage = false;
    appli app;
    ApplicationInterface desktop(app);
    desktop.startUpFinished();
    // Called as a plain method, without the bus. The two empty arguments are the action's
    // parameters and the platform data.
    desktop.ActivateAction(QStringLiteral("preferences"), {}, {});
    pref_interm* d = pref_interm::instance();
    QVERIFY(d->isVisible());
    // Focus comes with the window's activation, which is not immediate; keys sent earlier would
    // have no certain target.
    QTRY_COMPARE(QApplication::focusWidget(), d->chaine_interm());
    // Selecting everything first makes the typed text replace "Tour " instead of adding to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Étape "));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->timer_defaut());
    // Tab selects the whole text of the field it enters. End drops that selection, so the typing
    // adds to "Pizza".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" chaude"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->CheckBox1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(d->CheckBox1()->isChecked());

    if (minimised)
        d->setWindowState(d->windowState() | Qt::WindowMinimized);
    // The dialog must first lose the activation, or finding it active after the second request
    // would prove nothing.
    QApplication::setActiveWindow(f->w);
    QTRY_VERIFY(!d->isActiveWindow());
    desktop.ActivateAction(QStringLiteral("preferences"), {}, {});

    QVERIFY(d->isVisible());
    // Tests the one bit, as the window state is a set of flags.
    QVERIFY(!(d->windowState() & Qt::WindowMinimized));
    QTRY_VERIFY(d->isActiveWindow());
    QCOMPARE(QApplication::activeWindow(), d);
    QCOMPARE(d->chaine_interm()->text(), QStringLiteral("Étape "));
    QCOMPARE(d->timer_defaut()->text(), QStringLiteral("Pizza chaude"));
    QVERIFY(d->CheckBox1()->isChecked());
    // Nothing was stored by asking again: OK stores what was typed.
    QCOMPARE(f->w->run().state().preftexteligne, QStringLiteral("Tour "));
    // Stores the label in the run and the other values in the preferences, so both places are read
    // afterwards.
    f->press(d->PushButton1());
    QCOMPARE(f->w->run().state().preftexteligne, QStringLiteral("Étape "));
    QCOMPARE(Window1::instance()->preferences().alertMessage, QStringLiteral("Pizza chaude"));
    QVERIFY(Window1::instance()->preferences().askForAlertMessage);
}

void PreferencesDialogTest::okStoresEverything() {
    f->commands->_meneditionitempref_Action();
    pref_interm* d = pref_interm::instance();
    d->chaine_interm()->setText(QString());
    d->timer_defaut()->setText(QStringLiteral("Sortir le gâteau"));
    d->CheckBox1()->setChecked(true);
    f->press(d->PushButton1());
    QVERIFY(!d->isVisible());
    QCOMPARE(f->w->run().state().preftexteligne, QString());
    QCOMPARE(Window1::instance()->preferences().alertMessage, QStringLiteral("Sortir le gâteau"));
    QVERIFY(Window1::instance()->preferences().askForAlertMessage);
    // These two boxes were not touched: OK stores them as the dialog showed them, checked.
    QVERIFY(Window1::instance()->preferences().showDifferences);
    QVERIFY(Window1::instance()->preferences().showHelpTags);
    // The empty label is used as it is.
    f->press(f->w->bt_depart());
    f->press(f->w->intermediaire());
    // The label stands before the number, so an empty one leaves " 1:" with its leading space.
    QCOMPARE(f->lastRow().first(), QStringLiteral(" 1:"));
    f->press(f->w->bt_depart());
    Window1::instance()->alertMessageQuestion()->hide();
}

// The dialog is never opened here: OK works from the state of the boxes even while it is hidden.
// The label column takes over the 25% the differences give up, 50% becoming 75%, and the third
// column is hidden as well as given no width.
void PreferencesDialogTest::differenceColumnFollowsTheSecondBox() {
    pref_interm* d = pref_interm::instance();
    d->CheckBox2()->setChecked(false);
    f->press(d->PushButton1());
    QVERIFY(!Window1::instance()->preferences().showDifferences);
    QCOMPARE(f->w->ListBox1()->columnWidths(), QStringLiteral("75%,25%,0%"));
    QVERIFY(f->w->ListBox1()->isColumnHidden(2));
    d->CheckBox2()->setChecked(true);
    f->press(d->PushButton1());
    QCOMPARE(f->w->ListBox1()->columnWidths(), QStringLiteral("50%,25%,25%"));
    QVERIFY(!f->w->ListBox1()->isColumnHidden(2));
}

void PreferencesDialogTest::cancelAndDefaults() {
    f->w->run().configure({.intermediateLabel = QStringLiteral("Tour ")});
    Window1::instance()->preferences().alertMessage = QStringLiteral("Pizza");
    f->commands->_meneditionitempref_Action();
    pref_interm* d = pref_interm::instance();
    // Puts the default texts in the fields and leaves the dialog open. Nothing is stored yet,
    // which the cancel below shows: "Tour " and "Pizza" are still there.
    f->press(d->PushButton3());
    QVERIFY(d->isVisible());
    QCOMPARE(d->chaine_interm()->text(), QStringLiteral("Temps intermédiaire "));
    QCOMPARE(d->timer_defaut()->text(), QStringLiteral("Temps écoulé!"));
    // Unchecking alone switches nothing: after the cancel the start button still has its tag. The
    // tags go only when OK is pressed with the box unchecked.
    d->CheckBox3()->setChecked(false);
    f->press(d->PushButton2());
    QVERIFY(!d->isVisible());
    QCOMPARE(f->w->run().state().preftexteligne, QStringLiteral("Tour "));
    QCOMPARE(Window1::instance()->preferences().alertMessage, QStringLiteral("Pizza"));
    QCOMPARE(f->w->bt_depart()->toolTip(), departTag);
    // The next opening shows the stored texts, and the third box as it was left.
    f->commands->_meneditionitempref_Action();
    QCOMPARE(d->chaine_interm()->text(), QStringLiteral("Tour "));
    // Cancelling does not put this box back, unlike the texts, so the OK that follows stores it as
    // unchecked.
    QVERIFY(!d->CheckBox3()->isChecked());
    f->press(d->PushButton1());
    QVERIFY(!Window1::instance()->preferences().showHelpTags);
    QCOMPARE(f->w->bt_depart()->toolTip(), QString());
}

void PreferencesDialogTest::helpTagsSwitchOffAndOnExactly() {
    Window1* w = f->w;
    pref_interm* d = pref_interm::instance();
    // Read before anything is switched, because these two tags must stay while the others go.
    const QString arrowsTag = w->LittleArrows1()->toolTip();
    const QString thirdBoxTag = d->CheckBox3()->toolTip();
    // This system's keys: Ctrl and Alt.
    QCOMPARE(arrowsTag, QStringLiteral("Augmente ou diminue le timer par pas d'une seconde. "
                                       "Conseil: Ctrl-clic fait augmenter le timer par minutes, "
                                       "Alt-clic par heures."));
    QVERIFY(!thirdBoxTag.isEmpty());
    QCOMPARE(w->Commentaire()->toolTip(), commentTag);

    Methodes::desactive_helptags();
    // The second call finds the tags already empty. If it kept those empty texts as the ones to
    // restore, the comparison after switching on would fail.
    Methodes::desactive_helptags();
    // Paired by position with the expected texts further down: a control added here needs its text
    // at the same place there.
    const QList<QWidget*> switched{w->ListBox1(),    w->efface_liste(),  w->bt_depart(),
                                   w->bt_pause(),    w->intermediaire(), w->reset(),
                                   w->Commentaire(), w->RadioButton1(),  w->RadioButton2(),
                                   w->Rectangle1(),  d->CheckBox1(),     d->CheckBox2()};
    for (QWidget* control : switched)
        QCOMPARE(control->toolTip(), QString());
    QCOMPARE(w->LittleArrows1()->toolTip(), arrowsTag);
    QCOMPARE(d->CheckBox3()->toolTip(), thirdBoxTag);
    QVERIFY(!d->isVisible());

    Methodes::active_helptags();
    // Every switched tag comes back to the letter.
    const QStringList texts{
        QStringLiteral("Cette zone liste les temps intermédiaires à droite, et leur commentaire "
                       "à gauche. Elle peut être sauvegardée."),
        QStringLiteral("Cliquez sur ce bouton pour effacer le contenu de la liste."),
        departTag,
        pauseTag,
        QStringLiteral("Ce bouton entre dans la liste le temps intermédiaire correspondant "
                       "exactement au moment du clic."),
        QStringLiteral("Ce bouton remet à 0:00:00:00 l'afficheur en mode Chronomètre, ou remet "
                       "l'afficheur au temps désiré en mode Timer."),
        commentTag,
        QStringLiteral("Permet de passer en mode Chronomètre (le temps augmente à partir de "
                       "0:00:00:00)."),
        QStringLiteral("Permet de passer en mode Timer (le temps diminue à partir d'un temps "
                       "donné)."),
        QStringLiteral("Affiche le temps qui augmente en mode Chronomètre ou diminue en mode "
                       "Timer."),
        QStringLiteral("Vous choisissez à l'aide de cette case à cocher si vous désirez que "
                       "VekDuvida vous demande chaque fois d'entrer un message d'alerte pour le "
                       "timer lorsque le temps est écoulé."),
        differencesTag,
    };
    // Checked before the loop, which uses one index for both lists.
    QCOMPARE(switched.size(), texts.size());
    for (qsizetype i = 0; i < switched.size(); ++i)
        QCOMPARE(switched[i]->toolTip(), texts[i]);
    QVERIFY(!d->isVisible());
}

// Switched off in the dialog, the help tags go, but a cut cell of the list still shows its whole
// text: that is the user's own text, not a help tag.
void PreferencesDialogTest::cutCellShowsItsTextWithHelpTagsOff() {
    pref_interm* d = pref_interm::instance();
    f->commands->_meneditionitempref_Action();
    d->CheckBox3()->setChecked(false);
    f->press(d->PushButton1());
    QVERIFY(!Window1::instance()->preferences().showHelpTags);
    ListBox* list = f->w->ListBox1();
    QCOMPARE(list->toolTip(), QString());
    const QString longLabel =
        QStringLiteral("Passage au sommet du col, après la longue montée, puis la descente");
    // One label too long for its column and one that fits, so both outcomes are seen with the same
    // settings.
    list->rows()->replaceAllRows({{longLabel, "0:00:05:67", ""}, {"Départ", "0:00:10:00", ""}});
    // The cells' rectangles are taken from the list as laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(f->w));
    // Sends the tool tip event straight to the viewport, with no hovering delay, and returns the
    // text shown, or an empty string when no tip is visible.
    const auto tipOver = [list](int row) {
        const QRect cell = list->visualRect(list->rows()->index(row, 0));
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        list->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(list->viewport(), &help);
        // A tip may be rich text. Reading it as a document and collapsing its white space leaves
        // the bare words, so markup and line breaks do not affect the comparison.
        QTextDocument shown;
        shown.setHtml(QToolTip::isVisible() ? QToolTip::text() : QString());
        QToolTip::hideText();
        return shown.toPlainText().simplified();
    };
    QVERIFY(!list->cutCellText(list->rows()->index(0, 0)).isEmpty());
    QCOMPARE(tipOver(0), longLabel);
    // Hiding a tip takes effect after a short delay. Without this wait, the second row could be
    // answered with the first row's tip.
    QTRY_VERIFY(!QToolTip::isVisible());
    QCOMPARE(tipOver(1), QString());
}

// Positions are exact pixels, given as x, y, width, height. The buttons share one line at y 315:
// the first ends at 57 + 93 = 150 and the next starts at 160, which ends at 237 before the last
// one at 251. A change of width therefore has to be weighed against its neighbour.
void PreferencesDialogTest::layout() {
    pref_interm* d = pref_interm::instance();
    QCOMPARE(d->size(), QSize(377, 359));
    QCOMPARE(d->chaine_interm()->geometry(), QRect(13, 50, 326, 22));
    QCOMPARE(d->timer_defaut()->geometry(), QRect(15, 127, 326, 22));
    QCOMPARE(d->CheckBox1()->text(), QStringLiteral("Demander chaque fois"));
    QCOMPARE(d->CheckBox2()->text(), QStringLiteral("Voir écarts"));
    QCOMPARE(d->CheckBox3()->text(), QStringLiteral("Voir les tips (conseils en jaune)"));
    QCOMPARE(d->PushButton3()->geometry(), QRect(57, 315, 93, 20));
    QCOMPARE(d->PushButton2()->geometry(), QRect(160, 315, 77, 20));
    QCOMPARE(d->PushButton1()->geometry(), QRect(251, 315, 70, 20));
    // The default button is the one Enter presses.
    QVERIFY(d->PushButton1()->isDefault());
    // As the start-up leaves them without a preferences file.
    QVERIFY(!d->CheckBox1()->isChecked());
    QVERIFY(d->CheckBox2()->isChecked() && d->CheckBox3()->isChecked());
}

QTEST_MAIN(PreferencesDialogTest)
#include "tst_preferences_dialog.moc"
