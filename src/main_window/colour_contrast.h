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

// How far past 4.5:1 a selection colour that has to be moved may land. The styles fill a
// selection flat with its palette colour: under Fusion, Windows, Adwaita and Adwaita-Dark, a
// selected row (active and inactive), a menu item and a line edit's selected text were drawn
// with 96 selection colours placed at 4.5:1 under white, black, #eff0f1 and #232627 texts, and
// every pixel behind the text gave the palette colour's own contrast to 0.000: no shade nor
// gradient to allow for. What is left is the step between two neighbouring colours of 8 bits
// a channel on the moved colour's path, the finest a screen shows: at most 0.071 of contrast
// over 102,530 colours moved (a grey, whose three channels step together, the widest).
constexpr double selectionMargin = 0.1;

// A selection colour under which its text is readable. A colour that already gives 4.5:1 is
// kept exactly, so a theme's or a user's choice is never altered. One that does not is made
// darker under a light text, lighter under a dark one, keeping its hue and saturation, just
// far enough: the first colour of 8 bits a channel on that path that reaches 4.5:1, within
// selectionMargin of it. Black or white when even they fall short.
inline QColor readableBehind(const QColor& background, const QColor& text) {
    if (ratio(text, background) >= readableText)
        return background;
    const bool darken = relativeLuminance(text) > relativeLuminance(background);
    const QColor hsl = background.toHsl();
    const float hue = std::max(0.0f, hsl.hslHueF()); // -1 for a grey, whose hue does not count
    const float saturation = hsl.hslSaturationF();
    const float from = hsl.lightnessF();
    const float to = darken ? 0.0f : 1.0f;
    // The colour a fraction `t` of the way to black or white, rounded to 8 bits a channel:
    // its contrast grows with `t`, since every channel does.
    const auto along = [&](double t) {
        const QColor rgb = QColor::fromHslF(hue, saturation, float(from + (to - from) * t)).toRgb();
        return QColor(rgb.red(), rgb.green(), rgb.blue(), background.alpha());
    };
    if (ratio(text, along(1)) < readableText)
        return along(1);
    double unreadable = 0;
    double readable = 1;
    while (readable - unreadable > 1e-6) {
        const double middle = (unreadable + readable) / 2;
        (ratio(text, along(middle)) >= readableText ? readable : unreadable) = middle;
    }
    return along(readable);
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
