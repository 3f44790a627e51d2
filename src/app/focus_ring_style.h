#pragma once

#include <QProxyStyle>

// The program's style: the user's, plus a ring in the palette's highlight colour around the
// control that has the keyboard focus (a push button, the list, the comment field), so that
// one can tell which button Space presses from the button Return presses (the default one,
// which the style marks its own way). Drawn with the palette, it follows light and dark ones.
class FocusRingStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
