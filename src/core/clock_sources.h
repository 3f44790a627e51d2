#pragma once

#include <QDateTime>
#include <QLocale>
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
