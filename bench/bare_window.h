#pragma once

#include <QMainWindow>

class QLineEdit;
class QStandardItemModel;
class QTableView;

// What Qt 6 costs by default, for comparison: a window of the main window's shape (a menu
// bar, a three-column table view, a line edit and a large label), with every widget left to
// its default behaviour. Return in the line edit appends a row, selects it and empties the
// field.
class BareWindow : public QMainWindow {
public:
    static constexpr const char* title = "Bare Qt window";

    BareWindow();

    QLineEdit* field() const { return m_field; }
    QTableView* table() const { return m_table; }
    // Puts this many rows in the table at once.
    void fill(int rows);

private:
    void appendRow();

    QStandardItemModel* m_model;
    QTableView* m_table;
    QLineEdit* m_field;
    int m_laps = 0;
};
