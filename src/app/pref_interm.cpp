/*
 * Builds the preferences dialog at fixed positions and carries values between its controls and the
 * main window. fillAndShow loads the current values into the controls, the user edits them there,
 * and nothing reaches the window's preferences or its run until OK copies them back. Annuler just
 * hides the dialog, and what was typed is overwritten at the next opening. The help tags span both
 * windows, so two free functions switch them together, at OK and when stored preferences are
 * applied.
 */
#include "app/pref_interm.h"

#include "desktop/fonts.h"
#include "main_window/Window1.h"
#include "main_window/list_box.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace {
// Plain text keeps Qt from reading a caption as rich text. The parent owns the label, and the text
// wraps inside the given rectangle, which doesn't grow with it.
QLabel* makeLabel(const QString& text, QWidget* parent, QRect geometry) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(designFont(QStringLiteral("helvetica"), 12));
    label->setGeometry(geometry);
    return label;
}

// The frame draws its line at mid-height of the rectangle: with y 81 and height 12, the line
// stands at about 87.
QFrame* makeSeparator(QWidget* parent, QRect geometry) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(geometry);
    return line;
}

// Hands the control back with its own type, so that it can be made, placed and stored in one
// expression. It sets no parent: the caller gives one to the constructor.
template <typename T> T* place(T* control, QRect geometry, const QFont& font) {
    control->setGeometry(geometry);
    control->setFont(font);
    return control;
}
} // namespace

pref_interm::pref_interm() {
    setObjectName(QStringLiteral("pref_interm"));
    setWindowTitle(QStringLiteral("Préférences"));
    // Modal, yet opened with show(): the other windows take no input meanwhile, but the caller
    // goes on at once.
    setModal(true);
    // No layout manages the controls, so their coordinates have to fit this size by hand: the
    // labels reach 15 + 335 = 350 across, the buttons 315 + 20 = 335 down.
    setFixedSize(377, 359);
    const QFont helvetica = designFont(QStringLiteral("Helvetica"), 12);
    const QFont system = systemDesignFont(12);

    m_StaticText1 = makeLabel(QStringLiteral("Entrez le texte désiré qui sera incrémenté à chaque "
                                             "pression sur le bouton \"Intermédiaire\"."),
                              this, {15, 9, 335, 49});
    // Qt's Tab order follows the order of creation, so moving these statements changes how the
    // keyboard goes through the dialog.
    m_chaine_interm = place(new QLineEdit(this), {13, 50, 326, 22}, system);
    m_Separator1 = makeSeparator(this, {13, 81, 326, 12});
    m_StaticText2 =
        makeLabel(QStringLiteral(
                      "Entrez le message qui vous alertera lorsque le temps du Timer sera écoulé."),
                  this, {15, 93, 335, 31});
    m_timer_defaut = place(new QLineEdit(this), {15, 127, 326, 22}, system);
    // A QLineEdit stops at 32767 characters by default and would cut a longer message when it is
    // set.
    m_timer_defaut->setMaxLength(std::numeric_limits<int>::max());
    m_CheckBox1 = place(new QCheckBox(QStringLiteral("Demander chaque fois"), this),
                        {46, 163, 236, 20}, helvetica);
    m_Separator2 = makeSeparator(this, {13, 187, 326, 12});
    m_CheckBox2 =
        place(new QCheckBox(QStringLiteral("Voir écarts"), this), {46, 206, 122, 15}, helvetica);
    m_Separator3 = makeSeparator(this, {15, 233, 326, 12});
    m_CheckBox3 = place(new QCheckBox(QStringLiteral("Voir les tips (conseils en jaune)"), this),
                        {46, 257, 236, 20}, helvetica);
    m_PushButton3 =
        place(new QPushButton(QStringLiteral("Par défaut"), this), {57, 315, 93, 20}, helvetica);
    m_PushButton2 =
        place(new QPushButton(QStringLiteral("Annuler"), this), {160, 315, 77, 20}, helvetica);
    m_PushButton1 =
        place(new QPushButton(QStringLiteral("OK"), this), {251, 315, 70, 20}, helvetica);
    m_chaine_interm->setAccessibleName(QStringLiteral("Texte du temps intermédiaire"));
    m_timer_defaut->setAccessibleName(QStringLiteral("Message d'alerte du timer"));
    for (QCheckBox* box : {m_CheckBox1, m_CheckBox2, m_CheckBox3})
        box->setChecked(true);
    // Buttons in a QDialog are auto-default unless told otherwise, and one with the focus would
    // take over the Enter key. With this off, Enter stays with OK.
    for (QPushButton* button : {m_PushButton3, m_PushButton2})
        button->setAutoDefault(false);
    m_PushButton1->setDefault(true);

    connect(m_PushButton1, &QPushButton::clicked, this, &pref_interm::PushButton1_Action);
    connect(m_PushButton2, &QPushButton::clicked, this, &pref_interm::PushButton2_Action);
    connect(m_PushButton3, &QPushButton::clicked, this, &pref_interm::PushButton3_Action);
    setHelpTags(true);
    m_CheckBox3->setToolTip(QStringLiteral(
        "Vous choisissez à l'aide de cette case à cocher si les conseils en jaune, comme celui-ci, "
        "s'affichent lorsque la souris s'arrête sur un contrôle."));
}

// An empty string takes a tooltip away. The third check box is left out so that its explanation
// can still be read once the tags are off.
void pref_interm::setHelpTags(bool shown) {
    m_CheckBox1->setToolTip(
        shown ? QStringLiteral(
                    "Vous choisissez à l'aide de cette case à cocher si vous désirez que "
                    "VekDuvida vous demande chaque fois d'entrer un message d'alerte pour le "
                    "timer lorsque le temps est écoulé.")
              : QString());
    m_CheckBox2->setToolTip(
        shown ? QStringLiteral("Vous choisissez à l’aide de cette case à cocher si "
                               "les listes de temps doivent afficher les écarts.")
              : QString());
}

void Methodes::active_helptags() {
    Window1::instance()->setHelpTags(true);
    pref_interm::instance()->setHelpTags(true);
}

void Methodes::desactive_helptags() {
    Window1::instance()->setHelpTags(false);
    pref_interm::instance()->setHelpTags(false);
}

// The second and third check boxes are not refilled here, so code that changes showDifferences or
// showHelpTags elsewhere must set their boxes too, or the next OK writes the old state back.
void pref_interm::fillAndShow() {
    // Asked again while it is open (from the desktop or the command line), the dialog keeps
    // what the user has typed in it and only comes to the front.
    if (!isVisible()) {
        m_chaine_interm->setText(Window1::instance()->run().state().preftexteligne);
        const UserPreferences& preferences = Window1::instance()->preferences();
        m_timer_defaut->setText(preferences.alertMessage);
        m_CheckBox1->setChecked(preferences.askForAlertMessage);
    }
    // Clears the minimised bit alone, so a maximised dialog state, for one, would be kept.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void pref_interm::PushButton1_Action() {
    Window1* window = Window1::instance();
    UserPreferences& preferences = window->preferences();
    window->run().configure({.intermediateLabel = m_chaine_interm->text()});
    preferences.alertMessage = m_timer_defaut->text();
    preferences.askForAlertMessage = m_CheckBox1->isChecked();
    preferences.showDifferences = m_CheckBox2->isChecked();
    // The widths add up to 100% either way. Without the differences, the third column drops to 0%
    // and its 25% goes to the first: 50 + 25 = 75.
    window->ListBox1()->setColumnWidths(preferences.showDifferences ? QStringLiteral("50%,25%,25%")
                                                                    : QStringLiteral("75%,25%,0%"));
    preferences.showHelpTags = m_CheckBox3->isChecked();
    if (preferences.showHelpTags)
        Methodes::active_helptags();
    else
        Methodes::desactive_helptags();
    hide();
}

// Escape and the title bar's close button come here too, through reject().
void pref_interm::PushButton2_Action() {
    hide();
}

// Writes into the two fields only. The check boxes keep their state, and nothing takes effect
// before OK.
void pref_interm::PushButton3_Action() {
    m_chaine_interm->setText(QStringLiteral("Temps intermédiaire "));
    m_timer_defaut->setText(QStringLiteral("Temps écoulé!"));
}
