#pragma once

#include "core/row_store.h"

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

// The rows of the timing list: three text cells each (label or comment, time text,
// difference text). Documents, printing and editing read it without any widget.
class RowListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int columnCountValue = 3;
    using Row = RowStore::Row;

    explicit RowListModel(QObject* parent = nullptr);

    // The changes made while one lives are one change of the list (a lap: its row and its
    // cells): whoever keeps a copy of the list takes them as one. Groups nest; the outermost
    // one's end is signalled.
    class ChangeGroup {
    public:
        explicit ChangeGroup(RowListModel* rows) : m_rows(rows) { ++m_rows->m_groupDepth; }
        ~ChangeGroup() {
            if (--m_rows->m_groupDepth == 0)
                emit m_rows->changeGroupEnded();
        }
        ChangeGroup(const ChangeGroup&) = delete;
        ChangeGroup& operator=(const ChangeGroup&) = delete;

    private:
        RowListModel* m_rows;
    };
    bool inChangeGroup() const { return m_groupDepth > 0; }

    // Appends a row whose column 0 holds the text and whose other cells are empty; returns
    // its index, which is also lastAddedIndex() from then on.
    int addRow(const QString& column0);
    int lastAddedIndex() const { return m_lastAdded; }
    int count() const { return static_cast<int>(m_rows.size()); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    Row rowAt(int row) const { return m_rows.row(row); }
    // A cell as UTF-8, without building a string (row and column must be valid).
    QByteArrayView cellUtf8(int row, int column) const { return m_rows.utf8(row, column); }
    const RowStore& rows() const { return m_rows; }
    void removeRowAt(int row);
    void removeAllRows();
    // Replaces every row at once (one reset instead of one insertion per row).
    void replaceAllRows(RowStore rows);

    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;
    void setColumnEditable(int column, bool editable);
    bool isColumnEditable(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void changeGroupEnded();

private:
    bool validCell(int row, int column) const;

    RowStore m_rows;
    int m_lastAdded = -1;
    int m_groupDepth = 0;
    std::array<Qt::Alignment, columnCountValue> m_alignment{};
    std::array<bool, columnCountValue> m_editable{};
};
