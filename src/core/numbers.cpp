/*
 * Scans a number from the start of a text by hand, so that trailing text does no harm, and brings
 * doubles into the 32-bit range.
 */
#include "core/numbers.h"

#include <cmath>
#include <limits>

namespace Numbers {

double leadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        qsizetype afterPoint = i + 1;
        qsizetype fractionDigits = 0;
        while (afterPoint < n && text[afterPoint] >= u'0' && text[afterPoint] <= u'9') {
            ++afterPoint;
            ++fractionDigits;
        }
        // A point counts only with a digit after it: "12." stops before the point and gives 12,
        // while ".5" gives 0.5.
        if (fractionDigits > 0) {
            i = afterPoint;
            digits += fractionDigits;
        }
    }
    if (digits == 0)
        return 0;
    bool ok = false;
    const double value = QStringView(text).mid(start, i - start).toDouble(&ok);
    // A number too large for a double gives 0, not the largest value.
    return ok && std::isfinite(value) ? value : 0;
}

qint32 truncateToInt32(double value) {
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // Compared before the cast, since casting a double outside the target's range is undefined;
    // infinities end here too.
    if (truncated >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(truncated);
}

} // namespace Numbers
