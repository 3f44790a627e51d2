#include "core/clock_sources.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <ctime>

namespace MicrosecondCounter {

namespace {
Source& currentSource() {
    static Source source;
    return source;
}
} // namespace

double systemReading() {
    // CLOCK_BOOTTIME keeps counting while the machine sleeps, so a run that spans a suspend
    // still measures real elapsed time.
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    const long long micros = static_cast<long long>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000;
    return static_cast<double>(micros);
}

double read() {
    const Source& source = currentSource();
    return source ? source() : systemReading();
}

void setSource(Source source) {
    currentSource() = std::move(source);
}

} // namespace MicrosecondCounter

namespace EventClock {

namespace {
Source& currentSource() {
    static Source source;
    return source;
}
} // namespace

namespace {
double microsOf(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(static_cast<long long>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000);
}
} // namespace

Readings read() {
    const Source& source = currentSource();
    if (source)
        return source();
    return {microsOf(CLOCK_MONOTONIC), microsOf(CLOCK_REALTIME)};
}

void setSource(Source source) {
    currentSource() = std::move(source);
}

} // namespace EventClock

namespace PressTime {

std::optional<double> counterReadingOf(quint64 timestampMillis, double eventClockNow,
                                       double counterNow) {
    // Both clocks count milliseconds in 32 bits on the wire and wrap after 49 days: the age is
    // their difference modulo 2^32.
    const auto nowMillis = static_cast<quint64>(eventClockNow / 1000.0);
    const auto ageMillis = static_cast<qint32>(static_cast<quint32>(nowMillis) -
                                               static_cast<quint32>(timestampMillis));
    if (ageMillis < 0 || ageMillis > oldestAgeMillis)
        return std::nullopt;
    // The event was made within its millisecond, which is all the timestamp tells: every press
    // is dated by the start of its millisecond, so that two presses are as far apart as their
    // timestamps say, to the millisecond, however soon each was handled.
    const double age = eventClockNow - static_cast<double>(nowMillis - quint64(ageMillis)) * 1000.0;
    return counterNow - age;
}

} // namespace PressTime

namespace WallClock {

namespace {
Source& currentSource() {
    static Source source;
    return source;
}
} // namespace

QDateTime now() {
    const Source& source = currentSource();
    return source ? source() : QDateTime::currentDateTime();
}

qint64 secondsSinceEpoch() {
    const Source& source = currentSource();
    return source ? source().toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
}

void setSource(Source source) {
    currentSource() = std::move(source);
}

QString timeFormatWithoutZone(const QString& format) {
    // The long time format of most locales ends with the time zone ("HH:mm:ss t"); the time
    // of day is shown and recorded to the second without it.
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        result += c;
    }
    return result.trimmed();
}

QLocale frenchLocaleFor(const QLocale& userLocale) {
    return userLocale.language() == QLocale::French ? userLocale
                                                    : QLocale(QLocale::French, QLocale::France);
}

namespace {
// The program's texts are French, so are its dates and times, whatever the user's locale.
QLocale textLocale() {
    return frenchLocaleFor(QLocale::system());
}
} // namespace

QString longTimeText(const QDateTime& moment) {
    const QLocale locale = textLocale();
    return locale.toString(moment.time(),
                           timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
}

QString longDateText(const QDateTime& moment) {
    return textLocale().toString(moment.date(), QLocale::LongFormat);
}

QString shortTimeText(const QDateTime& moment) {
    return textLocale().toString(moment.time(), QLocale::ShortFormat);
}

QString shortDateText(const QDateTime& moment) {
    return textLocale().toString(moment.date(), QLocale::ShortFormat);
}

} // namespace WallClock
