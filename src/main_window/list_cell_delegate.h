#pragma once

#include <QStyledItemDelegate>

class QStyle;

// Whether the style is Fusion, itself or behind a proxy: the style whose shapes the list's own
// drawing repeats (a cell: a background, then the text; a scroll bar: a groove alike along its
// length). Another style may draw its own way, and keeps doing so.
bool isFusionStyle(const QStyle* style);

// Draws the list's cells from as much of their text as a cell can show: a cell of several
// megabytes is never laid out whole, so drawing stays as fast as for a short one.
//
// A cell of text that fits is drawn here with the pixels Fusion's own drawing gives it, but
// from one layout of its text instead of three (the style lays the text out to place it, again
// to see whether it must be cut, and again to draw it): a lap draws six cells, and that was the
// largest part of its repaint. A cell the style draws otherwise (cut, edited, with the focus,
// or under a style of other shapes) is left to the style.
class ListCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The list is at most 600 points wide: no cell shows more characters than this.
    static constexpr qsizetype longestShownText = 2000;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
