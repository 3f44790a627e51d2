#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The microsecond counter: monotonic, counting through a suspend of the machine, read as a
// double holding a whole number of microseconds. Tests replace the source to set readings.
namespace MicrosecondCounter {

using Source = std::function<double()>;

double read();
// An empty source puts the system counter back.
void setSource(Source source);
double systemReading();

} // namespace MicrosecondCounter

// The current date and time, for the texts of labels, rows and document headers only.
namespace WallClock {

using Source = std::function<QDateTime()>;

QDateTime now();
// An empty source puts the system clock back.
void setSource(Source source);

// The system's long and short forms, in the user's regional settings. The long time is the
// time of day to the second, without the time zone.
QString longTimeText(const QDateTime& moment);
QString longDateText(const QDateTime& moment);
QString shortTimeText(const QDateTime& moment);
QString shortDateText(const QDateTime& moment);
QString timeFormatWithoutZone(const QString& format);

} // namespace WallClock
