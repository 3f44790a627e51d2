// The run's controls: each handler reads its inputs, asks the run what happens, and shows it.
#include "core/Methodes.h"
#include "core/timing_run.h"
#include "desktop/platform_services.h"
#include "dialogs/Demande_message_timer.h"
#include "dialogs/alerte_vek.h"
#include "main_window/Window1.h"
#include "main_window/caption_group_box.h"
#include "main_window/idle_state.h"
#include "main_window/list_box.h"
#include "main_window/little_arrows.h"
#include "main_window/run_ticker.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

// ---- showing the run ----

void Window1::addRowCells(const QStringList& cells) {
    RowListModel* rows = m_ListBox1->rows();
    rows->addRow(cells.value(0));
    for (int column = 1; column < cells.size(); ++column)
        rows->setCell(rows->lastAddedIndex(), column, cells[column]);
}

void Window1::setDefaultButton(QPushButton* button, bool marked) {
    button->setDefault(marked);
}

void Window1::showRunControls() {
    const RunControls c = m_run.controls();
    const bool timer = m_run.state().mode == RunMode::Timer;
    QRadioButton* modeButton = timer ? m_RadioButton2 : m_RadioButton1;
    if (!modeButton->isChecked())
        modeButton->setChecked(true);
    m_bt_depart->setText(c.departCaption);
    m_bt_pause->setText(c.pauseCaption);
    // Enabled before disabled: a control that loses its focus hands it on along the tab chain,
    // and must find there the controls this state enables.
    const QList<std::pair<QWidget*, bool>> enabled{
        {m_bt_pause, c.pauseEnabled},          {m_intermediaire, c.intermediaireEnabled},
        {m_efface_liste, c.clearListEnabled},  {m_RadioButton1, c.modeSwitchEnabled},
        {m_RadioButton2, c.modeSwitchEnabled}, {m_LittleArrows1, c.arrowsEnabled},
    };
    for (const bool pass : {true, false})
        for (const auto& [control, on] : enabled)
            if (on == pass)
                control->setEnabled(on);
    using D = RunControls::DefaultButton;
    setDefaultButton(m_bt_depart, c.defaultButton == D::Depart);
    setDefaultButton(m_intermediaire, c.defaultButton == D::Intermediaire);
    setDefaultButton(m_reset, c.defaultButton == D::Reset);
    m_LittleArrows1->setVisible(c.arrowsShown);
    // The group is made a CaptionGroupBox by createControls(), the comment field kept over it.
    if (m_GroupBox2->title() != c.groupCaption)
        static_cast<CaptionGroupBox*>(m_GroupBox2)->setCaption(c.groupCaption, m_Commentaire);
    if (c.ticking && !m_Timer3->isActive())
        m_Timer3->start();
    else if (!c.ticking)
        m_Timer3->stop();
}

void Window1::applyRunOutcome(const RunOutcome& o) {
    if (o.withdrawNotification)
        emit runStarted();
    if (o.hideAlertFirst)
        alert()->hide();
    if (o.hideQuestionFirst)
        alertMessageQuestion()->hide();
    if (o.focusCommentFirst)
        m_Commentaire->setFocus();
    if (o.controlsChanged)
        showRunControls();
    if (o.display)
        m_StaticText2->setText(*o.display);
    for (int i = 0; i < o.beeps; ++i)
        PlatformServices::beep();
    if (o.countdownEnded) {
        // Someone working in another window learns of the end from the desktop too.
        if (!isActiveWindow())
            emit countdownEndedUnseen(m_preferences->alertMessage);
        // The alert takes the keyboard only from a window of this program that is not held
        // by a modal question: never from another program the user is typing in.
        const bool takeFocus = QApplication::activeWindow() && !QApplication::activeModalWidget();
        alerte_vek* shown = alert();
        shown->StaticText1()->setText(m_preferences->alertMessage);
        alertMessageQuestion()->hide();
        shown->showInFront(takeFocus);
    }
    for (const QStringList& row : o.rows)
        addRowCells(row);
    if (o.selectLastRow)
        m_ListBox1->selectLastRow();
    if (o.clearComment)
        m_Commentaire->clear();
    if (o.focusComment)
        m_Commentaire->setFocus();
    if (o.repaintDisplay)
        m_StaticText2->repaint();
    if (o.askAlertMessage) {
        alertMessageQuestion()->show();
    }
    if (o.hideAlertLast)
        alert()->hide();
    if (o.controlsChanged || !o.rows.isEmpty())
        emit runChanged();
}

Demande_message_timer* Window1::alertMessageQuestion() {
    // Its field is filled once, from the message as it stands when the question is made.
    if (!m_alertMessageQuestion)
        m_alertMessageQuestion = new Demande_message_timer(); // deleted with this window
    Demande_message_timer* question = m_alertMessageQuestion;
    question->fillOnce(m_preferences->alertMessage);
    connect(question, &Demande_message_timer::messageChosen, this, &Window1::keepAlertMessage,
            Qt::UniqueConnection);
    return question;
}

alerte_vek* Window1::alert() {
    if (!m_alert)
        m_alert = new alerte_vek(); // deleted with this window, or by its close box
    return m_alert;
}

void Window1::keepAlertMessage(const QString& message) {
    m_preferences->alertMessage = message;
}

// ---- the handlers ----

Window1::ActionAnswer Window1::runAction(RunAction action, double at,
                                         const std::optional<QString>& comment) {
    RunButton* button = nullptr;
    switch (action) {
    case RunAction::Depart:
        button = m_bt_depart;
        break;
    case RunAction::Intermediaire:
        button = m_intermediaire;
        break;
    case RunAction::Pause:
        button = m_bt_pause;
        break;
    case RunAction::Initialiser:
        button = m_reset;
        break;
    }
    // While a question waits for its answer, no button of the window can be pressed.
    if (QApplication::activeModalWidget())
        return ActionAnswer::QuestionOpen;
    if (!button->isEnabled())
        return ActionAnswer::ButtonDisabled;
    m_actionComment = comment;
    button->clickPressedAt(at);
    m_actionComment.reset();
    return ActionAnswer::Done;
}

QString Window1::commentOfThePress() const {
    return m_actionComment ? *m_actionComment : m_Commentaire->text();
}

void Window1::applyPressOutcome(RunOutcome outcome) {
    // A comment given with the action is not the field's: what the user is typing there stays.
    if (m_actionComment)
        outcome.clearComment = false;
    applyRunOutcome(outcome);
}

void Window1::bt_depart_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    applyPressOutcome(m_run.departPressed(m_bt_depart->pressReading(), commentOfThePress(),
                                          m_preferences->askForAlertMessage));
}

void Window1::Timer3_Action() {
    const RunOutcome outcome = m_run.tick(m_StaticText2->text());
    if (!outcome.handled)
        return;     // a tick that comes after the run's end changes nothing
    heure_Action(); // the clock is not ticking on its own meanwhile
    // Only a countdown's end records rows, kept as one change; an ordinary tick opens nothing.
    std::optional<RowListModel::ChangeGroup> change;
    if (!outcome.rows.isEmpty())
        change.emplace(m_ListBox1->rows());
    applyRunOutcome(outcome);
    if (outcome.sleepUntil > 0)
        m_Timer3->sleepUntil(outcome.sleepUntil);
}

void Window1::intermediaire_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    applyPressOutcome(m_run.intermediate(m_intermediaire->pressReading(), commentOfThePress()));
}

void Window1::bt_pause_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    applyPressOutcome(m_run.pausePressed(m_bt_pause->pressReading()));
}

void Window1::reset_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    applyPressOutcome(m_run.reset(m_reset->pressReading()));
}

void Methodes::etat_repos(Window1* window) {
    window->showRunControls();
}
