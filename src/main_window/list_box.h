#pragma once

#include "core/row_list_model.h"

#include <QTableView>
#include <QVector>

// The three-column list of recorded times: no heading row, no grid, several rows
// selectable, column widths given as percentages of the list's width that follow it when
// the list is resized. The rows live in a RowListModel.
class ListBox : public QTableView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    RowListModel* rows() const { return m_rows; }

    // A comma-separated list such as "50%,25%,25%"; an entry without "%" is a width in
    // points. A text that does not give one valid width per column changes nothing and
    // returns false.
    bool setColumnWidths(const QString& widths);
    QString columnWidths() const { return m_widthsText; }

    // First selected row, -1 when none.
    int selectedRow() const;
    // Selects only this row (-1 selects none) and scrolls it into view.
    void setSelectedRow(int row);
    void selectLastRow();

    // Copies the selected rows in list order, or the whole list when none is selected, to the
    // clipboard: as tab-separated text and as an HTML table.
    void copyRows() const;

    // The whole text of a cell its column cuts, as its tool tip shows it; empty when the cell
    // shows all of its text. Shown whether the help tags are on or off: over a cut cell it takes
    // the place of the list's own help tag.
    QString cutCellText(const QModelIndex& index) const;

    // After rows appended at the end, only the new rows are drawn: the rows above keep their
    // places and their pixels (a lap repaints one row, not the whole list).
    void doItemsLayout() override;
    void reset() override;

signals:
    // An edit in place has ended (kept or given up), on the cell that is then current.
    void cellEditEnded(qint32 row, qint32 column);

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    // The focus ring is drawn on the frame, which the view does not repaint by itself.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void applyColumnWidths();

    struct ColumnWidth {
        double value;
        bool percent;
    };
    RowListModel* m_rows;
    QString m_widthsText;
    QVector<ColumnWidth> m_widths;
    // The first row appended since the last layout of the rows, -1 when none; any other
    // change of the rows (a removal, a reset) makes it -2: the whole list is drawn again.
    int m_firstAppendedRow = -1;
};
