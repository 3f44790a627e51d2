#pragma once

#include <QProxyStyle>

// The program's style: the user's, plus a ring in the palette's highlight colour around the
// control that has the keyboard focus (a push button, the list, the comment field), so that
// one can tell which button Space presses from the button Return presses (the default one,
// which the style marks its own way). Drawn with the palette, it follows light and dark ones.
// Its palette brings every text of an active or inactive window to 4.5:1 at least.
class FocusRingStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Puts the program's style on the application: the user's own (or the one asked for with
    // -style or QT_STYLE_OVERRIDE) inside a FocusRingStyle.
    static void installOnApplication();

    // The user's palette, with every text of an active or inactive window readable.
    void polish(QPalette& palette) override;
    using QProxyStyle::polish;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    // Also tells the widget painted on where the text goes, when it listens for that (a
    // DrawnTextListener: the group whose caption is drawn again alone at each lap).
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;
};
