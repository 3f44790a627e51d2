/*
 * Lets the wrapped style paint first, then adds a focus ring over push buttons, line edits and
 * item views. Two hooks share the ring's drawing, since buttons arrive as controls and framed
 * fields as primitives. Palettes pass through the wrapped style before their texts are made
 * readable, and item texts are reported to a listening paint device before they are drawn as
 * usual.
 */
#include "app/focus_ring_style.h"

#include "main_window/colour_contrast.h"
#include "main_window/drawn_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
void drawRing(QPainter* painter, const QRectF& area, const QPalette& palette) {
    // The caller goes on with the same painter, so the pen, brush and antialiasing set here must
    // not outlast the ring.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(area, 2, 2);
    painter->restore();
}
} // namespace

void FocusRingStyle::polish(QPalette& palette) {
    QProxyStyle::polish(palette);
    ColourContrast::makeTextsReadable(palette);
}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // Inside the button's own frame, where the default mark never goes.
    if (element == CE_PushButton && (option->state & State_HasFocus))
        drawRing(painter, QRectF(option->rect).adjusted(3, 3, -3, -3), option->palette);
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool focused = widget ? widget->hasFocus() : bool(option->state & State_HasFocus);
    if (!focused)
        return;
    // Other widgets draw PE_Frame too, hence the casts. The 2-wide pen reaches 1 past its outline,
    // so the inset of 1 keeps the ring inside: a 100 by 24 field gets a 98 by 22 outline.
    if ((element == PE_FrameLineEdit && qobject_cast<const QLineEdit*>(widget)) ||
        (element == PE_Frame && qobject_cast<const QAbstractItemView*>(widget)))
        drawRing(painter, QRectF(option->rect).adjusted(1, 1, -1, -1), option->palette);
}

void FocusRingStyle::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                  const QPalette& palette, bool enabled, const QString& text,
                                  QPalette::ColorRole textRole) const {
    // A text drawn with a transform, an opacity or a composition of the painter's own could not
    // be drawn again from what is told.
    if (auto* listener = dynamic_cast<DrawnTextListener*>(painter->device()))
        if (painter->worldTransform().isIdentity() && painter->opacity() == 1.0 &&
            painter->compositionMode() == QPainter::CompositionMode_SourceOver)
            listener->itemTextDrawn({this, rect, flags, palette, enabled, text, textRole,
                                     painter->font(), painter->renderHints(),
                                     painter->layoutDirection(), painter->brushOrigin()});
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void FocusRingStyle::installOnApplication() {
    // A new instance is created by name because the proxy takes ownership of its base, while
    // setStyle deletes the application's previous style.
    QApplication::setStyle(
        new FocusRingStyle(QStyleFactory::create(QApplication::style()->name())));
}
