#pragma once

#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStyle>

// A text a style drew, as it was asked to draw it, and the painter's state it drew it with:
// enough for the same style to draw it again alone.
struct DrawnText {
    QPointer<const QStyle> style; // the style that drew it: asked again, it draws it again
    QRect rect;
    int flags = 0;
    QPalette palette;
    bool enabled = true;
    QString text;
    QPalette::ColorRole role = QPalette::NoRole;
    QFont font;
    QPainter::RenderHints hints;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QPointF brushOrigin;
};

// A widget that wants to know where its style draws its texts. A style is never told which
// widget a text is for, only the painter: the program's style (FocusRingStyle::drawItemText,
// in app/) tells the widget that is the painter's device, when it is a DrawnTextListener, of
// each item text it draws there without a transform, an opacity or a composition of its own.
// Under another style nothing is told.
class DrawnTextListener {
public:
    virtual void itemTextDrawn(const DrawnText& text) = 0;

protected:
    ~DrawnTextListener() = default;
};
