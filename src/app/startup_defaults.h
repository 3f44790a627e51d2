#pragma once

// The main window's start-up state with the built-in preferences: run counters at 1, start
// captions, today's date, right-aligned time columns, a 300-second countdown setting,
// Chronomètre mode and the idle state. The window stays hidden.
namespace StartupDefaults {

void applyBuiltInStart();

} // namespace StartupDefaults
