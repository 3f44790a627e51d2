// The run handlers of the main window: start and stop, the display tick and the end of a
// countdown, intermediate times, pause and resume, reset and the idle state.
#include "app/desktop_notification.h"
#include "core/Methodes.h"
#include "core/Variables_globales.h"
#include "core/clock_sources.h"
#include "core/numbers.h"
#include "desktop/platform_services.h"
#include "dialogs/Demande_message_timer.h"
#include "dialogs/alerte_vek.h"
#include "main_window/Window1.h"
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
#include <QTimer>
#include <cmath>

using namespace Variables_globales;
using Methodes::Calcule_difference;
using Methodes::Nouv_calcul_temps;
using Methodes::regle_timer;

namespace {

const QString caption_depart = QStringLiteral("Départ");
const QString caption_stop = QStringLiteral("Stop");
const QString caption_pause = QStringLiteral("Pause");
const QString caption_reprendre = QStringLiteral("Reprendre");
const QString separatorRow = QStringLiteral("--------------------------------------");
const QString startCaption = QStringLiteral("Etiquette pour le temps de départ");
const QString intermediateCaption = QStringLiteral("Etiquette pour le temps intermédiaire  ");

QString timeOfDay(const QDateTime& moment) {
    return WallClock::longTimeText(moment);
}

} // namespace

// ---- list rows ----

int Window1::addRow(const QString& column0) {
    return m_ListBox1->rows()->addRow(column0);
}

void Window1::setCellOfNewRow(int column, const QString& text) {
    RowListModel* rows = m_ListBox1->rows();
    rows->setCell(rows->lastAddedIndex(), column, text);
}

void Window1::selectLastRow() {
    m_ListBox1->selectLastRow();
}

QString Window1::commentRowText(qint32 number) const {
    return QString::number(number) + QStringLiteral(": ") + m_Commentaire->text();
}

void Window1::addEndOfRunRows() {
    addRow(separatorRow);
    addRow(QString());
    selectLastRow();
}

void Window1::setDefaultButton(QPushButton* button, bool marked) {
    button->setDefault(marked);
}

void Window1::closePauseBeforeEnding() {
    if (m_bt_pause->text() != caption_reprendre)
        return;
    const double reading = MicrosecondCounter::read();
    pour_pause = reading - pour_pause;
    depart_micro += pour_pause;
}

// ---- start and stop ----

void Window1::bt_depart_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    const QDateTime now = WallClock::now();
    const QString n = QString::number(no_de_chrono);

    if (m_bt_depart->text() == caption_depart) {
        // The last countdown's end is old news once a new run starts.
        DesktopNotification::withdraw();
        const double t = MicrosecondCounter::read();
        depart_micro = temps_precedent = Temps_nouveau = t;
        no_de_intermediaire = 1;
        m_efface_liste->setEnabled(false);
        depart_timer = Numbers::leadingNumber(m_StaticText1.text());
        const double t2 = MicrosecondCounter::read();
        temps_timer = depart_timer - (t2 - depart_micro) / 1000000;
        m_Commentaire->setFocus();
        m_GroupBox2->setTitle(intermediateCaption + QStringLiteral("1"));
        setDefaultButton(m_intermediaire, true);
        setDefaultButton(m_reset, false);
        m_Timer3->start();
        m_bt_depart->setText(caption_stop);
        m_bt_pause->setEnabled(true);
        m_bt_pause->setText(caption_pause);
        setDefaultButton(m_bt_depart, false);
        m_intermediaire->setEnabled(true);
        m_RadioButton1->setEnabled(false);
        m_RadioButton2->setEnabled(false);

        if (m_RadioButton2->isChecked()) {
            m_LittleArrows1->setEnabled(false);
            if (!m_Commentaire->text().isEmpty()) {
                addRow(commentRowText(no_de_chrono));
                m_Commentaire->clear();
                m_Commentaire->setFocus();
            } else {
                const qint32 s = Numbers::wholeNumberAtStart(m_Preference_vek_Timer.text());
                m_StaticText1.setText(QString::number(s));
                addRow(QStringLiteral("Temps de départ ") + n + QStringLiteral(":"));
                setCellOfNewRow(1, regle_timer(s));
                m_Commentaire->setFocus();
                selectLastRow();
            }
            ++no_de_chrono;
            if (demande_message_ou_pas)
                Demande_message_timer::instance()->show();
        } else {
            if (!m_Commentaire->text().isEmpty()) {
                addRow(commentRowText(no_de_chrono));
                m_Commentaire->clear();
                m_Commentaire->setFocus();
            } else {
                addRow(QStringLiteral("Chronomètre ") + n + QStringLiteral(", départ à:") +
                       QStringLiteral(" ") + timeOfDay(now));
            }
            setCellOfNewRow(1, QStringLiteral("0:00:00:00"));
            selectLastRow();
        }
    } else {
        closePauseBeforeEnding();
        m_bt_depart->setText(caption_depart);
        m_efface_liste->setEnabled(true);
        if (m_RadioButton1->isChecked()) {
            m_StaticText2->setText(Nouv_calcul_temps());
            if (!m_Commentaire->text().isEmpty()) {
                addRow(commentRowText(no_de_chrono));
                m_Commentaire->clear();
                m_Commentaire->setFocus();
            } else {
                addRow(QStringLiteral("Chronomètre ") + n + QStringLiteral(", temps final:"));
                m_Commentaire->setFocus();
            }
            ++no_de_chrono;
            setCellOfNewRow(1, Nouv_calcul_temps());
            setCellOfNewRow(2, Calcule_difference());
            selectLastRow();
            addEndOfRunRows();
            setDefaultButton(m_intermediaire, false);
            setDefaultButton(m_reset, true);
            m_Timer3->stop();
        } else {
            setDefaultButton(m_intermediaire, false);
            setDefaultButton(m_reset, true);
            m_StaticText2->setText(Nouv_calcul_temps());
            m_Timer3->stop();
            addRow(QStringLiteral("Timer stoppé à ") + timeOfDay(now));
            setCellOfNewRow(1, Nouv_calcul_temps());
            addEndOfRunRows();
        }
        m_RadioButton1->setEnabled(true);
        m_RadioButton2->setEnabled(true);
        m_bt_pause->setEnabled(false);
        m_bt_pause->setText(caption_pause);
        m_intermediaire->setEnabled(false);
        m_LittleArrows1->setEnabled(true);
        m_GroupBox2->setTitle(startCaption);
    }

    alerte_vek::instance()->hide();
}

// ---- display tick and countdown end ----

void Window1::Timer3_Action() {
    if (!m_Timer3->isActive())
        return;     // a tick that comes after the run's end changes nothing
    heure_Action(); // the clock is not ticking on its own meanwhile
    if (m_RadioButton1->isChecked()) {
        const double t = MicrosecondCounter::read();
        const double elapsed = (t - depart_micro) / 1000000;
        const QString text = regle_timer(elapsed);
        if (text != m_StaticText2->text())
            m_StaticText2->setText(text);
        // Nothing changes before the next whole second.
        m_Timer3->sleepUntil(depart_micro + (std::floor(elapsed) + 1) * 1000000);
    } else if (temps_timer > 0) {
        const double t = MicrosecondCounter::read();
        temps_timer = depart_timer - (t - depart_micro) / 1000000;
        if (temps_timer > 0) {
            // The remaining time rounded up to the whole second: the setting itself right after
            // the start, 0:00:01:00 through the last second.
            const double shown = std::ceil(temps_timer);
            const QString text = regle_timer(shown);
            if (text != m_StaticText2->text())
                m_StaticText2->setText(text);
            // The next change is the remaining time reaching the whole second below; the last
            // one is the end of the whole setting.
            m_Timer3->sleepUntil(depart_micro + (depart_timer - (shown - 1)) * 1000000);
            return;
        }
    }
    // The whole setting has run (a countdown of 0 s ends at its first tick).
    if (!m_RadioButton1->isChecked() && temps_timer <= 0)
        endCountdown();
}

void Window1::endCountdown() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    // The time of day is needed only for the end row, so only the end takes it.
    const QDateTime now = WallClock::now();
    m_Timer3->stop();
    m_StaticText2->setText(regle_timer(0));
    for (int i = 0; i < 3; ++i)
        PlatformServices::beep();
    m_bt_depart->setText(caption_depart);
    m_RadioButton1->setEnabled(true);
    m_RadioButton2->setEnabled(true);
    m_LittleArrows1->setEnabled(true);
    m_bt_pause->setEnabled(false);
    m_efface_liste->setEnabled(true);
    m_bt_pause->setText(caption_pause);
    m_intermediaire->setEnabled(false);
    // Someone working in another window learns of the end from the desktop too.
    if (!isActiveWindow())
        DesktopNotification::countdownEnded(pref_texte_timer);
    // The alert takes the keyboard only from a window of this program that is not held by a
    // modal question: never from another program the user is typing in.
    const bool takeFocus = QApplication::activeWindow() && !QApplication::activeModalWidget();
    alerte_vek* alert = alerte_vek::instance();
    alert->StaticText1()->setText(pref_texte_timer);
    Demande_message_timer::instance()->hide();
    alert->showInFront(takeFocus);
    addRow(QStringLiteral("Timer ") + QString::number(no_de_chrono) +
           QStringLiteral(", temps écoulé à ") + QStringLiteral(" ") + timeOfDay(now));
    addEndOfRunRows();
}

// ---- intermediate times ----

void Window1::intermediaire_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    const qint32 n = no_de_intermediaire;
    m_GroupBox2->setTitle(intermediateCaption + QString::number(n + 1));
    if (!m_Commentaire->text().isEmpty()) {
        addRow(commentRowText(n));
        m_Commentaire->clear();
        m_Commentaire->setFocus();
    } else {
        addRow(m_preftexteligne.text() + QStringLiteral(" ") + QString::number(n) +
               QStringLiteral(":"));
        m_Commentaire->setFocus();
    }
    setCellOfNewRow(1, Nouv_calcul_temps());
    if (n > 1)
        setCellOfNewRow(2, Calcule_difference());
    else
        Calcule_difference(); // moves the reference so the second time measures from the first
    selectLastRow();
    ++no_de_intermediaire;
}

// ---- pause and resume ----

void Window1::bt_pause_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    const QDateTime now = WallClock::now();
    const bool chrono = m_RadioButton1->isChecked();
    if (m_bt_pause->text() == caption_pause) {
        pour_pause = MicrosecondCounter::read();
        m_Timer3->stop();
        addRow((chrono ? QStringLiteral("Chronomètre mis en pause à ")
                       : QStringLiteral("Timer mis en pause à ")) +
               timeOfDay(now));
        m_StaticText2->setText(Nouv_calcul_temps());
        m_bt_pause->setText(caption_reprendre);
        m_intermediaire->setEnabled(false);
    } else {
        const double t = MicrosecondCounter::read();
        pour_pause = t - pour_pause;
        depart_micro += pour_pause;
        m_Timer3->start();
        addRow((chrono ? QStringLiteral("Chronomètre remis en marche à ")
                       : QStringLiteral("Timer  remis en marche à ")) +
               timeOfDay(now));
        m_bt_pause->setText(caption_pause);
        m_intermediaire->setEnabled(true);
    }
    selectLastRow();
}

// ---- reset and idle state ----

void Window1::reset_Action() {
    const RowListModel::ChangeGroup change(m_ListBox1->rows()); // its rows kept as one
    const QDateTime now = WallClock::now();
    alerte_vek::instance()->hide();
    Demande_message_timer::instance()->hide();
    setDefaultButton(m_reset, false);
    setDefaultButton(m_bt_depart, true);
    if (m_RadioButton1->isChecked()) {
        // The countdown setting stays as the user left it, for a later switch to Timer.
        m_StaticText2->setText(regle_timer(0));
    } else {
        const qint32 s = Numbers::wholeNumberAtStart(m_Preference_vek_Timer.text());
        m_StaticText1.setText(QString::number(s));
        m_StaticText2->setText(regle_timer(s));
        m_LittleArrows1->setEnabled(true);
    }
    if (m_bt_depart->text() == caption_stop) {
        closePauseBeforeEnding();
        addRow(QStringLiteral("Décompte initialisé à ") + timeOfDay(now));
        setCellOfNewRow(1, Nouv_calcul_temps());
        if (!m_RadioButton1->isChecked())
            setCellOfNewRow(2, Calcule_difference());
        addEndOfRunRows();
        ++no_de_chrono;
    }
    setDefaultButton(m_intermediaire, false);
    m_GroupBox2->setTitle(startCaption);
    m_Timer3->stop();
    m_bt_depart->setText(caption_depart);
    m_bt_pause->setEnabled(false);
    m_efface_liste->setEnabled(true);
    m_bt_pause->setText(caption_pause);
    m_intermediaire->setEnabled(false);
    m_RadioButton1->setEnabled(true);
    m_RadioButton2->setEnabled(true);
    m_Commentaire->clear();
}

void Methodes::etat_repos() {
    Window1* w = Window1::instance();
    w->Timer3()->stop();
    w->bt_pause()->setEnabled(false);
    w->bt_pause()->setText(caption_pause);
    w->intermediaire()->setEnabled(false);
}
