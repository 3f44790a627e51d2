#pragma once

#include <Qt>
#include <functional>

// System services that tests must observe or set: the beep, and the modifier keys held now.
namespace PlatformServices {

// The desktop's bell sound, or the X bell when no sound server answers. Beeps in a row are
// heard one after the other.
void beep();

// The command (Ctrl) and option (Alt) keys among the modifiers of a click or a key.
bool commandKey(Qt::KeyboardModifiers modifiers);
bool optionKey(Qt::KeyboardModifiers modifiers);
// The modifier keys held now, only for a press that comes without an input event of its own:
// a handler takes the modifiers of the event that pressed.
Qt::KeyboardModifiers keyboardModifiers();

// Empty functions put the system's own services back.
void setBeepHandler(std::function<void()> handler);
void setModifierSource(std::function<Qt::KeyboardModifiers()> source);

// Ends the application with exit status 0, once control is back in its event loop.
void quitApplication();
void setQuitHandler(std::function<void()> handler);

// Ends the process at once with exit status 0, from wherever it is called (a nested event
// loop of a modal dialog included): nothing after the call runs, so no stale answer of an
// open dialog is ever acted on. Standard output and error are flushed first.
void endProcessNow();
void setEndProcessHandler(std::function<void()> handler);

} // namespace PlatformServices
