#pragma once

#include <functional>

// The sound theme's "bell" event played through the desktop's sound system (libcanberra), on a
// thread of its own so the windows never wait for a sound.
namespace AlarmSound {

// Queues one bell. Bells queued together play one after the other, each once the one before
// has finished, so three calls in a row are heard as three bells. When the sound system cannot
// play it (no sound server, say), `fallback` runs instead, on the application's thread.
// Needs a QCoreApplication.
void ring(std::function<void()> fallback);

// Waits until every queued bell has been played or handed to its fallback; false when
// `timeoutMs` passed first. For tools that exit once their bells are heard.
bool waitUntilDone(int timeoutMs);

} // namespace AlarmSound
