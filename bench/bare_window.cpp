/*
 * Builds a fixed window on one three-column model and puts constant texts in it, so what varies
 * between runs is the number of rows. The constructor ties Return in the field to appendRow, which
 * adds to the same model that fill empties and refills.
 */
#include "bare_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTableView>

BareWindow::BareWindow() : m_model(new QStandardItemModel(0, 3, this)) {
    setWindowTitle(QString::fromLatin1(title));
    for (const char* name : {"Fichier", "Edition"}) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(name));
        menu->addAction(QStringLiteral("Commande"));
    }
    auto* area = new QWidget(this);
    auto* layout = new QGridLayout(area);
    m_table = new QTableView(area);
    m_table->setModel(m_model);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_field = new QLineEdit(area);
    auto* display = new QLabel(QStringLiteral("0:00:00:00"), area);
    QFont large = display->font();
    large.setPointSize(24);
    display->setFont(large);
    layout->addWidget(m_table, 0, 0, 1, 2);
    layout->addWidget(m_field, 1, 0, 1, 2);
    layout->addWidget(display, 2, 0);
    setCentralWidget(area);
    resize(520, 400);
    connect(m_field, &QLineEdit::returnPressed, this, &BareWindow::appendRow);
    m_field->setFocus();
}

void BareWindow::fill(int rows) {
    m_model->setRowCount(0);
    // Sizing the model once lets each setItem below land in an existing row instead of growing the
    // table row by row. With 0 the table stays empty.
    m_model->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        m_model->setItem(row, 0, new QStandardItem(QStringLiteral("Tour %1").arg(row + 1)));
        m_model->setItem(row, 1, new QStandardItem(QStringLiteral("0:00:12:34")));
        m_model->setItem(row, 2, new QStandardItem(QStringLiteral("+  0:00:01:00")));
    }
}

void BareWindow::appendRow() {
    // Counts each Return, even with a typed label, and fill leaves it alone: after fill(1000), a
    // first Return on an empty field adds row 1001 labelled with 1.
    ++m_laps;
    QString label = m_field->text();
    if (label.isEmpty())
        label = QStringLiteral("Temps intermédiaire  %1").arg(m_laps);
    m_model->appendRow({new QStandardItem(label), new QStandardItem(QStringLiteral("0:00:12:34")),
                        new QStandardItem(QStringLiteral("+  0:00:01:00"))});
    m_table->selectRow(m_model->rowCount() - 1);
    m_field->clear();
}
