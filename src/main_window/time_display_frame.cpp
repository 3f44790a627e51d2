#include "main_window/time_display_frame.h"

#include <QPainter>

TimeDisplayFrame::TimeDisplayFrame(QWidget* parent) : QWidget(parent) {}

void TimeDisplayFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int b = m_borderWidth;
    painter.fillRect(rect(), m_fill);
    painter.fillRect(0, 0, w, b, m_topLeft);
    painter.fillRect(0, 0, b, h, m_topLeft);
    // The light edges start one border width in, so the corners meet diagonally enough.
    painter.fillRect(b, h - b, w - b, b, m_bottomRight);
    painter.fillRect(w - b, b, b, h - b, m_bottomRight);
}
