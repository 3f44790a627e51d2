#include "dialogs/alert_icon_canvas.h"

#include <QPainter>
#include <QStyle>

PaintCanvas::PaintCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void PaintCanvas::paintEvent(QPaintEvent*) {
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
    default:
        return AlertIcon::Caution;
    }
}

void drawAlertIcon(QPainter& painter, const QWidget* canvas, AlertIcon icon) {
    QStyle::StandardPixmap kind = QStyle::SP_MessageBoxWarning;
    if (icon == AlertIcon::Note)
        kind = QStyle::SP_MessageBoxInformation;
    else if (icon == AlertIcon::Stop)
        kind = QStyle::SP_MessageBoxCritical;
    const int side = 32;
    const QPixmap pixmap = canvas->style()
                               ->standardIcon(kind, nullptr, canvas)
                               .pixmap(QSize(side, side), canvas->devicePixelRatioF());
    painter.drawPixmap(QRect(0, 0, side, side), pixmap);
}
