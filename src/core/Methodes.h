#pragma once

#include <QString>
#include <QtGlobal>

// Time texts: hours (no leading zeros, no upper limit), minutes, seconds and hundredths
// joined by ":", as "0:00:00:00". Every text is built from a whole number of microseconds
// with integer arithmetic, so no floating-point cut can lose a hundredth.
//
// Negative values (a reading taken in Timer mode after the remaining time passed zero and
// before the tick ended the countdown) are written as a minus sign before the text of the
// magnitude: 0.3 s late reads "-0:00:00:30". A magnitude that shows as zero gets no sign.
namespace Methodes {

// A countdown setting of x seconds; the fraction of x is cut, hundredths are "00". This is
// also the display tick's whole-second text.
QString regle_timer(double x);

// Hours, minutes and seconds of a whole number of seconds: "h:mm:ss".
QString splitFields(qint64 wholeSeconds);

// Running time with the hundredths cut (5.678 s gives 0:00:05:67).
QString runningTimeText(qint64 microseconds);

// Time with the hundredths taken to the nearest, a half going up, carried into the seconds
// when the fraction is .995 or more (5.678 s gives 0:00:05:68, 5.997 s gives 0:00:06:00).
QString roundedTimeText(qint64 microseconds);

// A double to the nearest whole number, held far inside the 64-bit range so that later
// arithmetic cannot overflow; not-a-number gives 0.
qint64 toWholeNumber(double value);

} // namespace Methodes
