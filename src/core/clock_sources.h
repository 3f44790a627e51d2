#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

// The microsecond counter: monotonic, counting through a suspend of the machine, read as a
// double holding a whole number of microseconds. Tests replace the source to set readings.
namespace MicrosecondCounter {

using Source = std::function<double()>;

double read();
// An empty source puts the system counter back.
void setSource(Source source);
double systemReading();

} // namespace MicrosecondCounter

// The clocks the desktop dates input events by, in microseconds: CLOCK_MONOTONIC under X11
// and most Wayland compositors, CLOCK_REALTIME under some (Weston 10). Tests replace the
// source to set readings.
namespace EventClock {

struct Readings {
    double monotonic = 0;
    double realtime = 0;
};
using Source = std::function<Readings()>;

Readings read();
// An empty source puts the system clocks back.
void setSource(Source source);

} // namespace EventClock

// The counter reading of the moment an input event was made, from the event's timestamp.
namespace PressTime {

// An event older than this, or dated after now, is not taken as dated by the event clock (a
// remote X server, another clock, a replayed event): its press is dated when it is handled.
constexpr qint64 oldestAgeMillis = 2000;

// `timestampMillis` is the event's (its low 32 bits are compared, as X11 and Wayland give
// them); `eventClockNow` and `counterNow` are the two clocks read now, in microseconds. The
// reading is that of the start of the event's millisecond. Empty when the timestamp does not
// fit the event clock.
std::optional<double> counterReadingOf(quint64 timestampMillis, double eventClockNow,
                                       double counterNow);

} // namespace PressTime

// The current date and time, for the texts of labels, rows and document headers only.
namespace WallClock {

using Source = std::function<QDateTime()>;

QDateTime now();
// Whole seconds since 1970 (UTC): cheaper than now() when only a change of second matters.
qint64 secondsSinceEpoch();
// An empty source puts the system clock back.
void setSource(Source source);

// The long and short forms of a French locale: the user's own when it is French (fr_CA,
// fr_BE, fr_CH ...), else fr_FR. The long time is the time of day to the second, without the
// time zone.
QLocale frenchLocaleFor(const QLocale& userLocale);
QString longTimeText(const QDateTime& moment);
QString longDateText(const QDateTime& moment);
QString shortTimeText(const QDateTime& moment);
QString shortDateText(const QDateTime& moment);
QString timeFormatWithoutZone(const QString& format);

} // namespace WallClock
