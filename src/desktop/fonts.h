#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QString>

// Sizes in the window designs are in points of 1/72 inch drawn one point to one pixel, so
// a font's size is given in pixels: the texts keep their size relative to the controls
// whatever the screen's dots per inch.
inline QFont designFont(const QString& family, int size) {
    QFont font(family);
    font.setPixelSize(size);
    return font;
}

// The platform's own interface font at a design size.
inline QFont systemDesignFont(int size) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(size);
    return font;
}
