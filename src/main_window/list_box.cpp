#include "main_window/list_box.h"

#include "core/list_texts.h"
#include "main_window/list_cell_delegate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// The list's vertical scroll bar. A lap changes its range: the handle's ends move by a few
// points, or not at all once the handle is at its smallest. Drawn as Fusion draws it (the
// groove alike along its length, the handle alike between its ends), only the rows between
// each end's old and new places change; the scroll bar itself would repaint whole, and the
// list's frame under it.
class ListScrollBar : public QScrollBar {
public:
    explicit ListScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

protected:
    void sliderChange(SliderChange change) override {
        const std::optional<Look> now = look();
        if (!m_drawn || !now || !m_drawn->sameButHandle(*now)) {
            QScrollBar::sliderChange(change);
            return;
        }
        // Fusion outlines the handle a row beyond each of its ends, and on a screen scaled by a
        // fraction that outline reaches into a second row: these rows change with an end.
        constexpr int outlineRows = 2;
        const auto rowsBetween = [this](int a, int b) {
            return QRect(0, std::min(a, b) - outlineRows, width(),
                         std::abs(a - b) + 1 + 2 * outlineRows);
        };
        const QRect was = m_drawn->handle, is = now->handle;
        QRegion changed;
        if (was.top() != is.top())
            changed += rowsBetween(was.top(), is.top());
        if (was.bottom() != is.bottom())
            changed += rowsBetween(was.bottom(), is.bottom());
        if (!changed.isEmpty())
            update(changed);
    }

    void paintEvent(QPaintEvent* event) override {
        QScrollBar::paintEvent(event);
        m_drawn = look();
    }

private:
    // What the drawing depends on.
    struct Look {
        QRect handle;
        QSize size;
        qreal density = 1;
        bool empty = false; // Fusion draws a handle at either end as in the middle
        QStyle::State state;
        QStyle::SubControls active;
        const QStyle* style = nullptr;
        qint64 palette = 0;

        bool sameButHandle(const Look& o) const {
            return size == o.size && density == o.density && empty == o.empty &&
                   state == o.state && active == o.active && style == o.style &&
                   palette == o.palette;
        }
    };

    std::optional<Look> look() const {
        if (!isFusionStyle(style()))
            return std::nullopt;
        QStyleOptionSlider option;
        initStyleOption(&option);
        Look look;
        look.handle = style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                              QStyle::SC_ScrollBarSlider, this);
        look.size = size();
        look.density = devicePixelRatioF();
        look.empty = option.minimum == option.maximum;
        look.state = option.state;
        look.active = option.activeSubControls;
        look.style = style();
        look.palette = option.palette.cacheKey();
        return look;
    }

    std::optional<Look> m_drawn;
};
} // namespace

ListBox::ListBox(QWidget* parent) : QTableView(parent), m_rows(new RowListModel(this)) {
    setModel(m_rows);
    setItemDelegate(new ListCellDelegate(this));
    // Told after the view has handled the end, which may have moved the current cell.
    connect(itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        const QModelIndex cell = currentIndex();
        emit cellEditEnded(cell.row(), cell.column());
    });
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed row heights keep appending and scrolling fast however long the list grows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new ListScrollBar(this));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One Tab stop: Tab leaves the list for the next control; the arrows move between rows.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameShape(QFrame::StyledPanel);
    setColumnWidths(QStringLiteral("50%,25%,25%"));
}

QString ListBox::cutCellText(const QModelIndex& index) const {
    if (!index.isValid())
        return QString();
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return QString();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const QSize needed = itemDelegateForIndex(index)->sizeHint(option, index);
    if (needed.width() <= option.rect.width() && needed.height() <= option.rect.height())
        return QString();
    // No more than a cell can show: a tip of megabytes would take seconds to lay out.
    return text.size() > ListCellDelegate::longestShownText
               ? text.left(ListCellDelegate::longestShownText) + QChar(0x2026)
               : text;
}

bool ListBox::viewportEvent(QEvent* event) {
    // A cut cell's whole text is the cell's content, not a help tag: it shows whether the help
    // tags are on or off. Over a cell that shows all of its text, the list's own help tag shows
    // while the help tags are on.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (const QString text = cutCellText(index); !text.isEmpty()) {
            // The user's own text, shown as typed: never read as markup.
            QToolTip::showText(help->globalPos(),
                               Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), viewport(),
                               visualRect(index));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

bool ListBox::setColumnWidths(const QString& widths) {
    const QStringList parts = widths.split(u',');
    if (parts.size() != RowListModel::columnCountValue)
        return false;
    QVector<ColumnWidth> parsed;
    for (QString part : parts) {
        part = part.trimmed();
        const bool percent = part.endsWith(u'%');
        if (percent)
            part.chop(1);
        bool ok = false;
        const double value = part.trimmed().toDouble(&ok);
        if (!ok || value < 0 || !std::isfinite(value))
            return false;
        parsed.append({value, percent});
    }
    m_widths = parsed;
    m_widthsText = widths;
    applyColumnWidths();
    return true;
}

void ListBox::applyColumnWidths() {
    const int available = viewport()->width();
    for (int column = 0; column < m_widths.size(); ++column) {
        const ColumnWidth& w = m_widths[column];
        const int pixels =
            static_cast<int>(std::lround(w.percent ? available * w.value / 100.0 : w.value));
        setColumnHidden(column, pixels == 0);
        if (pixels > 0)
            setColumnWidth(column, pixels);
    }
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

int ListBox::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    int first = -1;
    for (const QModelIndex& index : rows)
        if (first < 0 || index.row() < first)
            first = index.row();
    return first;
}

void ListBox::setSelectedRow(int row) {
    if (row < 0 || row >= m_rows->count()) {
        clearSelection();
        return;
    }
    const QModelIndex index = m_rows->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

void ListBox::selectLastRow() {
    setSelectedRow(m_rows->count() - 1);
}

void ListBox::copyRows() const {
    QList<int> indices;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        indices << index.row();
    std::sort(indices.begin(), indices.end());
    if (indices.isEmpty())
        for (int row = 0; row < m_rows->count(); ++row)
            indices << row;
    auto* data = new QMimeData; // the clipboard takes it
    data->setText(ListTexts::tabSeparatedText(*m_rows, indices));
    data->setHtml(ListTexts::htmlTable(*m_rows, indices));
    QGuiApplication::clipboard()->setMimeData(data);
}

void ListBox::rowsInserted(const QModelIndex& parent, int start, int end) {
    QTableView::rowsInserted(parent, start, end);
    if (m_firstAppendedRow == -2)
        return;
    if (end == m_rows->count() - 1) // at the end
        m_firstAppendedRow = m_firstAppendedRow < 0 ? start : std::min(m_firstAppendedRow, start);
    else
        m_firstAppendedRow = -2;
}

void ListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    m_firstAppendedRow = -2;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void ListBox::reset() {
    m_firstAppendedRow = -2;
    QTableView::reset();
}

void ListBox::doItemsLayout() {
    const int firstNew = m_firstAppendedRow;
    m_firstAppendedRow = -1;
    QWidget* area = viewport();
    if (firstNew < 0 || !area->updatesEnabled()) {
        QTableView::doItemsLayout(); // lays the rows out and draws them all
        return;
    }
    // The scroll bars follow the new rows first. Where that moves the rows (a list scrolled to
    // its end keeps its last row at the bottom), their pixels are moved with them.
    const int offsetBefore = verticalHeader()->offset();
    updateGeometries();
    const int offset = verticalHeader()->offset();
    if (offset != offsetBefore)
        area->scroll(0, offsetBefore - offset);
    // Then the same layout, without its update of the whole viewport.
    area->setAttribute(Qt::WA_UpdatesDisabled, true);
    QTableView::doItemsLayout();
    area->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (verticalHeader()->offset() != offset) {
        area->update(); // moved again: drawn again
        return;
    }
    const int top = rowViewportPosition(firstNew);
    const int bottom = rowViewportPosition(m_rows->count() - 1) + rowHeight(m_rows->count() - 1);
    const QRect newRows = QRect(0, top, area->width(), bottom - top) & area->rect();
    if (!newRows.isEmpty())
        area->update(newRows);
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    update();
}

void ListBox::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    update();
}
