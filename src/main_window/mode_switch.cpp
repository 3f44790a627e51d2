// The mode switch and the countdown setting's arrows.
#include "core/Methodes.h"
#include "core/Variables_globales.h"
#include "core/numbers.h"
#include "desktop/platform_services.h"
#include "dialogs/alerte_vek.h"
#include "dialogs/message_box.h"
#include "main_window/Window1.h"
#include "main_window/little_arrows.h"

#include <QLabel>

using Methodes::regle_timer;

namespace {
constexpr qint32 largestSetting = 3596400; // 999 hours
constexpr qint32 smallestSetting = 5;
constexpr qint32 settingWhenNoneSet = 300;
} // namespace

void Window1::RadioButton1_Action() {
    alerte_vek::instance()->hide();
    m_LittleArrows1->hide();
    Variables_globales::mode_timer = false;
    m_StaticText2->setText(regle_timer(0));
}

void Window1::RadioButton2_Action() {
    alerte_vek::instance()->hide();
    m_LittleArrows1->show();
    Variables_globales::mode_timer = true;
    if (m_StaticText1.text() != QStringLiteral("0")) {
        const qint32 s = Numbers::wholeNumberAtStart(m_Preference_vek_Timer.text());
        m_StaticText1.setText(QString::number(s));
        m_StaticText2->setText(regle_timer(s));
    } else {
        m_Preference_vek_Timer.setText(QString::number(settingWhenNoneSet));
        m_StaticText1.setText(QString::number(settingWhenNoneSet));
        m_StaticText2->setText(regle_timer(settingWhenNoneSet));
    }
}

void Window1::LittleArrows1_Up() {
    stepCountdownSetting(+1);
}

void Window1::LittleArrows1_Down() {
    stepCountdownSetting(-1);
}

void Window1::stepCountdownSetting(int direction) {
    // 64-bit so that a hand-edited setting near the 32-bit limit cannot overflow.
    qint64 s = Numbers::wholeNumberAtStart(m_StaticText1.text());
    // The command key is tested first: with both keys down the step is one minute.
    const qint64 step = PlatformServices::commandKeyDown()  ? 60
                        : PlatformServices::optionKeyDown() ? 3600
                                                            : 1;
    s += direction * step;
    const bool accepted = direction > 0 ? s <= largestSetting : s >= smallestSetting;
    if (accepted) {
        m_StaticText1.setText(QString::number(s));
        m_Preference_vek_Timer.setText(QString::number(s));
        m_StaticText2->setText(regle_timer(static_cast<double>(s)));
        m_StaticText2->repaint();
        return;
    }
    // A held arrow must give one message, not one more every repetition.
    m_LittleArrows1->releaseArrows();
    if (m_limitMessageShown)
        return;
    m_limitMessageShown = true;
    if (direction > 0) {
        m_StaticText1.setText(QString::number(largestSetting));
        m_Preference_vek_Timer.setText(QString::number(largestSetting));
        m_StaticText2->setText(QStringLiteral("999:00:00:00"));
        PlatformServices::beep();
        showModalMessage(this, QStringLiteral("Le temps maximum pour le timer est 999 heures!"));
    } else {
        m_StaticText2->setText(QStringLiteral("0:00:05:00"));
        m_StaticText1.setText(QString::number(smallestSetting));
        m_Preference_vek_Timer.setText(QString::number(smallestSetting));
        PlatformServices::beep();
        showModalMessage(this, QStringLiteral("Le temps minimum pour le timer est  5 secondes!"));
    }
    m_limitMessageShown = false;
}
