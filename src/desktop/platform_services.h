#pragma once

#include <Qt>
#include <functional>

// System services that tests must observe or set: the beep and the state of the command
// (Ctrl) and option (Alt) keys, taken at the moment a handler asks.
namespace PlatformServices {

// The desktop's bell sound, or the X bell when no sound server answers. Beeps in a row are
// heard one after the other.
void beep();
bool commandKeyDown();
bool optionKeyDown();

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
