#pragma once

#include <QFont>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStyle>

// A text a style drew, as it was asked to draw it, and the painter's state it drew it with.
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

// Where a widget's style draws its texts: the program's style reports each item text it draws
// to the watch open on the painter's device (a widget paint, on the GUI thread). Texts drawn
// with a transform, an opacity or a composition of their own are not reported.
class DrawnTextWatch {
public:
    explicit DrawnTextWatch(const QPaintDevice* device) : m_device(device), m_outer(s_open) {
        s_open = this;
    }
    ~DrawnTextWatch() { s_open = m_outer; }
    DrawnTextWatch(const DrawnTextWatch&) = delete;
    DrawnTextWatch& operator=(const DrawnTextWatch&) = delete;

    const QList<DrawnText>& texts() const { return m_texts; }

    static void report(const QStyle* style, QPainter* painter, const QRect& rect, int flags,
                       const QPalette& palette, bool enabled, const QString& text,
                       QPalette::ColorRole role) {
        if (!s_open)
            return;
        const bool plain = painter->worldTransform().isIdentity() && painter->opacity() == 1.0 &&
                           painter->compositionMode() == QPainter::CompositionMode_SourceOver;
        for (DrawnTextWatch* watch = s_open; watch; watch = watch->m_outer)
            if (plain && painter->device() == watch->m_device)
                watch->m_texts.append({style, rect, flags, palette, enabled, text, role,
                                       painter->font(), painter->renderHints(),
                                       painter->layoutDirection(), painter->brushOrigin()});
    }

private:
    const QPaintDevice* m_device;
    DrawnTextWatch* m_outer;
    QList<DrawnText> m_texts;
    inline static DrawnTextWatch* s_open = nullptr;
};
