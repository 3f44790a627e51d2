#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

// The contrast ratio of two colours as the accessibility guidelines define it: from 1 (the
// same) to 21 (black on white). Text wants at least 4.5.
namespace ColourContrast {

inline double relativeLuminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

inline double ratio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double readableText = 4.5;

} // namespace ColourContrast
