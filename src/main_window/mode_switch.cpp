// The mode switch and the countdown setting's arrows.
#include "desktop/platform_services.h"
#include "core/timing_run.h"
#include "dialogs/message_box.h"
#include "main_window/Window1.h"
#include "main_window/little_arrows.h"

void Window1::RadioButton1_Action() {
    applyRunOutcome(m_run.chooseMode(RunMode::Chronometre));
}

void Window1::RadioButton2_Action() {
    applyRunOutcome(m_run.chooseMode(RunMode::Timer));
}

void Window1::LittleArrows1_Up(Qt::KeyboardModifiers modifiers) {
    stepCountdownSetting(+1, modifiers);
}

void Window1::LittleArrows1_Down(Qt::KeyboardModifiers modifiers) {
    stepCountdownSetting(-1, modifiers);
}

// The modifier keys are those of the click or key that pressed the arrow, not those held now.
void Window1::stepCountdownSetting(int direction, Qt::KeyboardModifiers modifiers) {
    const RunOutcome step = m_run.stepSetting(direction, PlatformServices::commandKey(modifiers),
                                              PlatformServices::optionKey(modifiers));
    if (step.handled) {
        applyRunOutcome(step);
        return;
    }
    // A held arrow must give one message, not one more every repetition.
    m_LittleArrows1->releaseArrows();
    if (m_limitMessageShown)
        return;
    m_limitMessageShown = true;
    const RunOutcome limit = m_run.settleAtLimit(direction);
    applyRunOutcome(limit);
    showModalMessage(this, limit.limitMessage);
    m_limitMessageShown = false;
}
