#pragma once

#include <QString>
#include <QtGlobal>

// Reading numbers out of texts the way every handler does: the number at the start of the
// text, 0 when there is none.
namespace Numbers {

// Leading blanks are skipped; then an optional sign, digits, and an optional fraction.
// "300", " 12.5abc" and "-4" read as 300, 12.5 and -4; "", "abc" and "." read as 0.
double leadingNumber(const QString& text);

// Drops the fraction; values outside the 32-bit range are held at its ends, and a value
// that is not a number gives 0.
qint32 truncateToInt32(double value);

// The number at the start of a text as a whole number: leadingNumber, fraction dropped.
inline qint32 wholeNumberAtStart(const QString& text) {
    return truncateToInt32(leadingNumber(text));
}

} // namespace Numbers
