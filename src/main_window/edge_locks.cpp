/*
 * Keeps controls at their design distance from chosen edges: place() records each control's design
 * rectangle and locks, and resizeEvent() runs every record through lockedGeometry() again.
 */
#include "main_window/edge_locks.h"

#include <QResizeEvent>

ContentArea::ContentArea(QSize designSize, QWidget* parent)
    : QWidget(parent), m_designSize(designSize) {
    resize(designSize);
}

QRect ContentArea::lockedGeometry(QRect design, Edges locks, QSize designSize, QSize size) {
    const int dw = size.width() - designSize.width();
    const int dh = size.height() - designSize.height();
    QRect r = design;
    // With the area grown from 400 to 500 wide, a control at x 300, width 50, becomes 150 wide
    // here; locked right only, it moves to x 400.
    if (locks.testFlag(Edge::Left) && locks.testFlag(Edge::Right))
        r.setWidth(design.width() + dw);
    else if (locks.testFlag(Edge::Right))
        r.moveLeft(design.left() + dw);
    if (locks.testFlag(Edge::Top) && locks.testFlag(Edge::Bottom))
        r.setHeight(design.height() + dh);
    else if (locks.testFlag(Edge::Bottom))
        r.moveTop(design.top() + dh);
    return r;
}

void ContentArea::place(QWidget* control, QRect designGeometry, Edges locks) {
    m_placements.push_back({control, designGeometry, locks});
    control->setGeometry(lockedGeometry(designGeometry, locks, m_designSize, size()));
}

void ContentArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Starting from the design rectangle, not the current one, keeps repeated resizes from adding
    // up.
    for (const Placement& p : m_placements)
        p.control->setGeometry(lockedGeometry(p.design, p.locks, m_designSize, event->size()));
}
