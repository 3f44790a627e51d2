/*
 * Each service first looks for a replacement function, kept in a function-local static that is
 * made on first use, and turns to the system only when that function is empty. A beep without a
 * replacement goes to AlarmSound, whose fallback hands an X bell to a shared BellSpacer.
 */
#include "desktop/platform_services.h"

#include "desktop/alarm_sound.h"
#include "desktop/bell_spacer.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <unistd.h>

namespace PlatformServices {

namespace {
std::function<void()>& beepHandler() {
    static std::function<void()> handler;
    return handler;
}
std::function<Qt::KeyboardModifiers()>& modifierSource() {
    static std::function<Qt::KeyboardModifiers()> source;
    return source;
}
// The X bells that stand in for the sound theme's: apart, like its bells.
BellSpacer* xBells() {
    // The application object owns the spacer and deletes it; the QPointer then reads null, so a
    // later call makes a new one instead of using a dangling pointer.
    static QPointer<BellSpacer> spacer;
    if (!spacer)
        spacer = new BellSpacer(BellSpacer::defaultSpacingMs, {}, QCoreApplication::instance());
    return spacer;
}
} // namespace

void beep() {
    if (beepHandler())
        beepHandler()();
    else
        AlarmSound::ring([] { xBells()->ring([] { QApplication::beep(); }); });
}

bool commandKey(Qt::KeyboardModifiers modifiers) {
    return modifiers.testFlag(Qt::ControlModifier);
}
bool optionKey(Qt::KeyboardModifiers modifiers) {
    return modifiers.testFlag(Qt::AltModifier);
}
Qt::KeyboardModifiers keyboardModifiers() {
    const auto& source = modifierSource();
    return source ? source() : QGuiApplication::queryKeyboardModifiers();
}

namespace {
std::function<void()>& quitHandler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void quitApplication() {
    if (quitHandler())
        quitHandler()();
    else
        QCoreApplication::exit(0);
}

void setQuitHandler(std::function<void()> handler) {
    quitHandler() = std::move(handler);
}

namespace {
std::function<void()>& endProcessHandler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void endProcessNow() {
    // With a handler set, control returns to the caller once the handler is done, so the code
    // after the call does run.
    if (endProcessHandler()) {
        endProcessHandler()();
        return;
    }
    // _exit() skips the flushing of stdio buffers that a normal exit does, so text still buffered
    // would be lost without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}

void setEndProcessHandler(std::function<void()> handler) {
    endProcessHandler() = std::move(handler);
}

void setBeepHandler(std::function<void()> handler) {
    beepHandler() = std::move(handler);
}
void setModifierSource(std::function<Qt::KeyboardModifiers()> source) {
    modifierSource() = std::move(source);
}

} // namespace PlatformServices
