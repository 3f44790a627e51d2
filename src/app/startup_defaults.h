#pragma once

#include <QDateTime>

namespace PreferencesFile {
struct Preferences;
}

// The pieces of the start-up that fill the main window while it is hidden.
namespace StartupDefaults {

// Run counters at 1.
void resetRunCounters();
// The start captions, the date of `now`, the default button, the display font and the
// right-aligned time columns.
void applyStartCaptions(const QDateTime& now);
// The built-in preferences, used when there is no preferences file.
void applyBuiltInPreferences();
// The stored preferences, records 5 to 11 (the window's place comes first, separately).
void applyStoredPreferences(const PreferencesFile::Preferences& stored);

// All of the above with the built-in preferences, then the idle state; the window stays
// hidden and nothing is asked.
void applyBuiltInStart();

} // namespace StartupDefaults
