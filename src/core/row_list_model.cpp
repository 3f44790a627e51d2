/*
 * Presents a RowStore to Qt's views as a flat table and keeps track of the row added last. Texts
 * go into the store as UTF-8 and come out as QString. Each change of the rows runs between the
 * matching begin and end calls of the base class, with m_lastAdded updated before the end call, so
 * that whoever reacts to the signal finds both in step. Edits from a view pass through setData to
 * setCell, the same way as edits from code.
 */
#include "core/row_list_model.h"

RowListModel::RowListModel(QObject* parent) : QAbstractTableModel(parent) {
    m_alignment.fill(Qt::AlignLeft | Qt::AlignVCenter);
}

int RowListModel::addRow(const QString& column0) {
    // The count before the append is the new row's index; beginInsertRows needs it before the
    // store changes.
    const int index = count();
    beginInsertRows({}, index, index);
    m_rows.append(column0.toUtf8(), {}, {});
    m_lastAdded = index;
    endInsertRows();
    return index;
}

// Also turns away an invalid QModelIndex, whose row and column are -1.
bool RowListModel::validCell(int row, int column) const {
    return row >= 0 && row < count() && column >= 0 && column < columnCountValue;
}

QString RowListModel::cell(int row, int column) const {
    return validCell(row, column) ? m_rows.text(row, column) : QString();
}

// dataChanged goes out even when the new text equals the old one.
void RowListModel::setCell(int row, int column, const QString& text) {
    if (!validCell(row, column))
        return;
    m_rows.set(row, column, text.toUtf8());
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

void RowListModel::removeRowAt(int row) {
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_rows.remove(row);
    // The remembered index follows its row: with 5 remembered, removing row 2 makes it 4, removing
    // row 5 makes it -1, and removing row 7 leaves it.
    if (m_lastAdded == row)
        m_lastAdded = -1;
    else if (m_lastAdded > row)
        --m_lastAdded;
    endRemoveRows();
}

void RowListModel::removeAllRows() {
    beginResetModel();
    m_rows.clear();
    m_lastAdded = -1;
    endResetModel();
}

void RowListModel::replaceAllRows(RowStore rows) {
    beginResetModel();
    m_rows = std::move(rows);
    // An empty store gives -1, the same value as no row added.
    m_lastAdded = count() - 1;
    endResetModel();
}

void RowListModel::setColumnAlignment(int column, Qt::Alignment alignment) {
    if (column < 0 || column >= columnCountValue)
        return;
    m_alignment[column] = alignment | Qt::AlignVCenter;
    // Without rows there is no last cell to name, and a range ending at row -1 would be invalid.
    if (count() > 0)
        emit dataChanged(index(0, column), index(count() - 1, column), {Qt::TextAlignmentRole});
}

Qt::Alignment RowListModel::columnAlignment(int column) const {
    return column >= 0 && column < columnCountValue ? m_alignment[column] : Qt::Alignment();
}

void RowListModel::setColumnEditable(int column, bool editable) {
    if (column >= 0 && column < columnCountValue)
        m_editable[column] = editable;
}

bool RowListModel::isColumnEditable(int column) const {
    return column >= 0 && column < columnCountValue && m_editable[column];
}

// A valid parent is a cell, and cells of a table have no children.
int RowListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int RowListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columnCountValue;
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (!validCell(index.row(), index.column()))
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // No cell shows more than this many characters of its text (the list is at most 600
        // points wide): a cell of megabytes is drawn as fast as a short one.
        constexpr qsizetype longestShownBytes = 4 * 2000;
        const QByteArrayView bytes = m_rows.utf8(index.row(), index.column());
        if (bytes.size() <= longestShownBytes)
            return QString::fromUtf8(bytes);
        // bytes[cut] is the first byte left out; while it continues a character, the cut moves
        // back. A character takes at most 4 bytes, so about 2000 characters or more remain.
        qsizetype cut = longestShownBytes;
        while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
            --cut; // not inside a character
        return QString::fromUtf8(bytes.first(cut));
    }
    case Qt::EditRole:
        // The whole text, unlike the display role: an editor filled with a shortened one would
        // write the shortened text back.
        return m_rows.text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_alignment[index.column()]);
    default:
        return {};
    }
}

// Column editability is not checked here; it only shows in flags, which tells views whether to
// open an editor.
bool RowListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !validCell(index.row(), index.column()))
        return false;
    setCell(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const {
    if (!validCell(index.row(), index.column()))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_editable[index.column()])
        result |= Qt::ItemIsEditable;
    return result;
}
