/*
 * Paints a list cell with a single text layout when it is simple enough, and hands it to the style
 * otherwise. paint() fills a copy of the option through initStyleOption(), which shortens the
 * text, then asks drawnHere() whether the cell qualifies and drawPlainCell() to draw it. A false
 * from either sends the same shortened option to the style's drawControl(). This relies on
 * drawPlainCell() making its decision before it touches the painter.
 */
#include "main_window/list_cell_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QTextLayout>

bool isFusionStyle(const QStyle* style) {
    // Proxies can be nested, so they are unwrapped until the cast fails; a null style also ends
    // the loop and gives false.
    while (auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style && style->name().compare(u"fusion", Qt::CaseInsensitive) == 0;
}

namespace {
// Lays out a cell's text as the style does: the cell's alignment, its full width. Empty when
// the text does not stand on one line (a line break in it).
QSizeF layOutCellText(QTextLayout& layout, int lineWidth) {
    layout.beginLayout();
    QTextLine line = layout.createLine();
    QSizeF size;
    if (line.isValid()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, 0));
        if (line.textStart() + line.textLength() >= layout.text().size())
            size = {line.naturalTextWidth(), line.height()};
    }
    layout.endLayout();
    return size;
}

// Whether the style draws this cell with the shapes drawn here.
bool drawnHere(const QStyleOptionViewItem& cell, const QStyle* style) {
    constexpr auto plain = QStyleOptionViewItem::HasDisplay;
    // Compared for equality, not tested as a bit: a check box, an icon, wrapped text or an
    // alternate row adds a flag and leaves the cell to the style.
    return (cell.features == plain || cell.features == QStyleOptionViewItem::None) &&
           cell.direction == Qt::LeftToRight && cell.showDecorationSelected &&
           cell.decorationPosition == QStyleOptionViewItem::Left &&
           !(cell.state & (QStyle::State_HasFocus | QStyle::State_Editing)) && isFusionStyle(style);
}

// False, having drawn nothing, when the text must be cut to fit.
bool drawPlainCell(QPainter* painter, const QStyleOptionViewItem& cell, const QStyle* style) {
    const int textMargin =
        style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
    // With a margin of 3, a cell at x 10 and 100 wide gives text from x 13, 94 wide.
    const QRect textRect = cell.rect.adjusted(textMargin, 0, -textMargin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(cell.direction);
    textOption.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    QTextLayout layout(cell.text, cell.font);
    layout.setTextOption(textOption);
    QPointF textAt;
    if (!cell.text.isEmpty()) {
        const QSizeF size = layOutCellText(layout, textRect.width());
        if (size.isEmpty() || size.width() > textRect.width() || size.height() > textRect.height())
            return false;
        // Only the top is computed here, because the layout already aligns the text horizontally
        // within its full line width. Centred text 16 high in a cell 20 high starts 2 below the
        // cell's top.
        textAt = {qreal(textRect.x()),
                  qreal(QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment,
                                            layout.boundingRect().size().toSize(), textRect)
                            .top())};
    }
    painter->save();
    // setClipRegion() replaces the clip, so one already set is intersected with the cell to keep
    // painting inside both.
    painter->setClipRegion(painter->hasClipping() ? painter->clipRegion() & cell.rect
                                                  : QRegion(cell.rect));
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, cell.widget);
    if (!cell.text.isEmpty()) {
        QPalette::ColorGroup group =
            cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // Disabled wins over inactive: only an enabled cell is tested for its window's state.
        if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(cell.palette.color(group, cell.state & QStyle::State_Selected
                                                      ? QPalette::HighlightedText
                                                      : QPalette::Text));
        layout.draw(painter, textAt);
    }
    painter->restore();
    return true;
}
} // namespace

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (!drawnHere(cell, style) || !drawPlainCell(painter, cell, style))
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}

void ListCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Cut after the base class has filled the text in: 5000 characters become 2000 in the option,
    // while the model keeps them all.
    if (option->text.size() > longestShownText)
        option->text.truncate(longestShownText);
}
