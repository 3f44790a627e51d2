#pragma once

// The whole state of a program that has just started: no window made yet, every shared
// variable at zero, false or empty.
namespace ApplicationState {

void resetToFreshStart();

} // namespace ApplicationState
