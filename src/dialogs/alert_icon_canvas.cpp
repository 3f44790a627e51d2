/*
 * Paints the alert icons at 32 by 32 units in the top left corner of a canvas. PaintCanvas leaves
 * its painting to a handler, which can call drawAlertIcon(); the caution sign is drawn here as
 * shapes, while the other two icons come from the widget's style.
 */
#include "dialogs/alert_icon_canvas.h"

#include <QPainter>
#include <QPolygonF>
#include <QStyle>

PaintCanvas::PaintCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void PaintCanvas::paintEvent(QPaintEvent*) {
    // Without a handler the canvas stays blank.
    if (!m_handler)
        return;
    QPainter painter(this);
    m_handler(painter);
}

AlertIcon alertIconFor(int iconNumber) {
    switch (iconNumber) {
    case 1:
        return AlertIcon::Note;
    case 2:
        return AlertIcon::Stop;
    // Numbers other than 1 and 2, such as 0 or 7, give the caution sign.
    default:
        return AlertIcon::Caution;
    }
}

void drawCautionSign(QPainter& painter, qreal side) {
    // The scale, pen, brush and render hint set below are undone by restore(), so the caller's
    // painter comes back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Designed on a 32-unit square.
    painter.scale(side / 32.0, side / 32.0);
    // Points are in design units: with a side of 64 the scale is 2, and the tip at (16, 3) lands
    // on (32, 6).
    const QPolygonF triangle({QPointF(16, 3), QPointF(30, 27.5), QPointF(2, 27.5)});
    const QColor ink(0x1a, 0x1a, 0x1a);
    const QColor shadow(0, 0, 0, 70);
    painter.setPen(QPen(shadow, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(shadow);
    // Drawn first and shifted, so the yellow triangle covers all of the shadow but its right and
    // lower edges.
    painter.drawPolygon(triangle.translated(1.2, 1.2));
    painter.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xff, 0xd4, 0x00));
    painter.drawPolygon(triangle);
    // The bar narrows towards the dot, as a printed exclamation mark does.
    painter.setPen(QPen(ink, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(ink);
    painter.drawPolygon(QPolygonF(
        {QPointF(14.3, 10), QPointF(17.7, 10), QPointF(16.8, 19.5), QPointF(15.2, 19.5)}));
    painter.setPen(Qt::NoPen);
    // With a radius of 2 the dot spans 21.4 to 25.4, between the bar's end at 19.5 and the base at
    // 27.5.
    painter.drawEllipse(QPointF(16, 23.4), 2.0, 2.0);
    painter.restore();
}

void drawAlertIcon(QPainter& painter, const QWidget* canvas, AlertIcon icon) {
    const int side = 32;
    if (icon == AlertIcon::Caution) {
        drawCautionSign(painter, side);
        return;
    }
    const QStyle::StandardPixmap kind =
        icon == AlertIcon::Note ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxCritical;
    // Asked for at the screen's pixel ratio: at 2.0 the icon may supply 64 by 64 pixels for the
    // same 32-unit square, which keeps it sharp.
    const QPixmap pixmap = canvas->style()
                               ->standardIcon(kind, nullptr, canvas)
                               .pixmap(QSize(side, side), canvas->devicePixelRatioF());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target rectangle sets the size, so a smaller pixmap is stretched to fill it.
    painter.drawPixmap(QRect(0, 0, side, side), pixmap);
}
