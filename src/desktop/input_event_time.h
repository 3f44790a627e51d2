#pragma once

class QInputEvent;

// When the user pressed: the counter reading of the moment an input event was made, which on
// a busy machine may be well before the program gets to handle it.
namespace InputEventTime {

// The event's own time when its timestamp fits the desktop's event clock; else the counter
// read now, which the "vek.presstime" debug category counts.
double counterReadingOf(const QInputEvent* event);

// How many events so far were dated when handled instead of by their timestamp.
int undatedCount();

} // namespace InputEventTime
