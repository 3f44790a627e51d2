#include "core/Methodes.h"


#include <cmath>

namespace Methodes {

namespace {

constexpr qint64 microsPerSecond = 1000000;
constexpr qint64 microsPerHundredth = 10000;
// About 146,000 years of microseconds: beyond any real timing, far from overflow.
constexpr double wholeNumberLimit = 4.6e18;

QString twoDigits(qint64 value) {
    return QString::number(value).rightJustified(2, u'0');
}

// Writes a non-negative count of hundredths as "h:mm:ss:cc", with the sign when asked and
// when the text is not all zeros.
QString textOfHundredths(qint64 hundredths, bool negative) {
    QString text = splitFields(hundredths / 100) + u':' + twoDigits(hundredths % 100);
    if (negative && hundredths != 0)
        text.prepend(u'-');
    return text;
}

qint64 magnitude(qint64 value) {
    return value < 0 ? -value : value;
}

} // namespace

qint64 toWholeNumber(double value) {
    if (std::isnan(value))
        return 0;
    if (value > wholeNumberLimit)
        return static_cast<qint64>(wholeNumberLimit);
    if (value < -wholeNumberLimit)
        return -static_cast<qint64>(wholeNumberLimit);
    return std::llround(value);
}

QString splitFields(qint64 wholeSeconds) {
    const qint64 s = magnitude(wholeSeconds);
    QString text =
        QString::number(s / 3600) + u':' + twoDigits(s % 3600 / 60) + u':' + twoDigits(s % 60);
    if (wholeSeconds < 0)
        text.prepend(u'-');
    return text;
}

QString runningTimeText(qint64 microseconds) {
    return textOfHundredths(magnitude(microseconds) / microsPerHundredth, microseconds < 0);
}

QString roundedTimeText(qint64 microseconds) {
    const qint64 m = magnitude(microseconds);
    return textOfHundredths((m + microsPerHundredth / 2) / microsPerHundredth, microseconds < 0);
}

QString regle_timer(double x) {
    return splitFields(toWholeNumber(std::trunc(x))) + QStringLiteral(":00");
}

} // namespace Methodes
