#pragma once

#include <QColor>
#include <QPalette>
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

// What a palette is brought to: a little over 4.5, since a style draws a button or a row on a
// shade near its palette colour rather than on the colour itself.
constexpr double paletteTarget = 5.0;

// The text colour moved as little as it takes to be readable on the background: first
// towards `preferred` (the same text in an active window, say), then towards black or white.
inline QColor readableOn(const QColor& text, const QColor& background, const QColor& preferred,
                         double target = paletteTarget) {
    if (ratio(text, background) >= target)
        return text;
    const auto mix = [&text](const QColor& from, const QColor& to, double t) {
        return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                                float(from.greenF() + (to.greenF() - from.greenF()) * t),
                                float(from.blueF() + (to.blueF() - from.blueF()) * t),
                                text.alphaF());
    };
    const QColor extreme = ratio(Qt::white, background) >= ratio(Qt::black, background)
                               ? QColor(Qt::white)
                               : QColor(Qt::black);
    for (const QColor& goal : {preferred, extreme}) {
        if (ratio(goal, background) < target)
            continue;
        for (int step = 1; step <= 20; ++step) {
            const QColor moved = mix(text, goal, step / 20.0);
            if (ratio(moved, background) >= target)
                return moved;
        }
    }
    return extreme;
}

// A selection colour under which its text is readable: darker under a light text, lighter
// under a dark one, of the same hue.
inline QColor readableBehind(const QColor& background, const QColor& text,
                             double target = paletteTarget) {
    QColor shade = background.toHsl();
    const bool darken = relativeLuminance(text) > relativeLuminance(background);
    for (int step = 0; step < 256 && ratio(text, shade) < target; ++step) {
        const int lightness = shade.lightness() + (darken ? -1 : 1);
        if (lightness < 0 || lightness > 255)
            break;
        shade.setHsl(shade.hslHue(), shade.hslSaturation(), lightness, shade.alpha());
    }
    return shade.toRgb();
}

// Texts of an active window and of an inactive one made readable on their own backgrounds,
// selections included. Disabled texts are left as the theme draws them: they tell that a
// control cannot be used.
inline void makeTextsReadable(QPalette& palette) {
    using P = QPalette;
    for (const P::ColorGroup group : {P::Active, P::Inactive}) {
        const auto fix = [&](P::ColorRole text, P::ColorRole background) {
            palette.setColor(group, text,
                             readableOn(palette.color(group, text),
                                        palette.color(group, background),
                                        palette.color(P::Active, text)));
        };
        fix(P::WindowText, P::Window);
        fix(P::ButtonText, P::Button);
        fix(P::Text, P::Base);
        fix(P::Text, P::AlternateBase);
        fix(P::ToolTipText, P::ToolTipBase);
        palette.setColor(group, P::Highlight,
                         readableBehind(palette.color(group, P::Highlight),
                                        palette.color(group, P::HighlightedText)));
    }
}

} // namespace ColourContrast
