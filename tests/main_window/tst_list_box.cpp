/*
 * Checks the list widget and the row model behind it, from stored cells up to painted pixels. Some
 * tests drive a RowListModel with no view at all; others build a ListBox, fill it through rows()
 * and show it. Those that depend on real geometry, painting or focus wait for the window to be
 * exposed or active first, because these settle only then. No state is shared: each test makes its
 * own model or list.
 */
#include "core/row_list_model.h"
#include "main_window/list_box.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

// Qt Test runs these slots in the order declared, except those ending in _data: it calls them to
// fill a table, then runs the slot of the same name once per table row.
class ListBoxTest : public QObject {
    Q_OBJECT
private slots:
    void rowsAndCells();
    void removingRows();
    void columnWidthsFollowTheList_data();
    void columnWidthsFollowTheList();
    void badWidthTextChangesNothing();
    void lookAndSelection();
    void cellsLookAsTheStyleDrawsThem_data();
    void cellsLookAsTheStyleDrawsThem();
    void alignmentAndEditingPerColumn();
    void cutCellShowsItsWholeText_data();
    void cutCellShowsItsWholeText();
    void endOfAnEditIsSignalled_data();
    void endOfAnEditIsSignalled();
};

void ListBoxTest::rowsAndCells() {
    RowListModel rows;
    // With no row added yet the index is -1, so a caller can tell an empty list from one whose
    // last row is row 0.
    QCOMPARE(rows.lastAddedIndex(), -1);
    QCOMPARE(rows.addRow(QStringLiteral("Chronomètre 1, départ à: 09:26:53")), 0);
    // A row starts with its first cell alone; the other columns are filled afterwards through the
    // index of the last added row.
    rows.setCell(rows.lastAddedIndex(), 1, QStringLiteral("0:00:00:00"));
    QCOMPARE(rows.addRow(QStringLiteral("Temps intermédiaire  1:")), 1);
    QCOMPARE(rows.lastAddedIndex(), 1);
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.cell(0, 0), QStringLiteral("Chronomètre 1, départ à: 09:26:53"));
    QCOMPARE(rows.cell(0, 1), QStringLiteral("0:00:00:00"));
    QCOMPARE(rows.cell(0, 2), QString());
    QCOMPARE(rows.cell(1, 1), QString());
    // Out of range reads are empty, writes do nothing.
    QCOMPARE(rows.cell(5, 0), QString());
    // The columns are 0 to 2, so 3 is the first one out of range.
    QCOMPARE(rows.cell(0, 3), QString());
    // A write past the end must not grow the list to reach that row.
    rows.setCell(9, 0, QStringLiteral("x"));
    QCOMPARE(rows.count(), 2);
    // The model speaks the item-model protocol, so any reader or view sees the same cells.
    QCOMPARE(rows.data(rows.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("0:00:00:00"));
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.columnCount(), 3);
}

void ListBoxTest::removingRows() {
    RowListModel rows;
    for (const char* text : {"a", "b", "c"})
        rows.addRow(QString::fromLatin1(text));
    // Later rows move up: "b" goes from 1 to 0, and the last added index from 2 to 1, so it still
    // names "c".
    rows.removeRowAt(0);
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.cell(0, 0), QStringLiteral("b"));
    QCOMPARE(rows.lastAddedIndex(), 1);
    // Removing a row that does not exist leaves the list as it is.
    rows.removeRowAt(7);
    QCOMPARE(rows.count(), 2);
    rows.removeAllRows();
    QCOMPARE(rows.count(), 0);
    QCOMPARE(rows.lastAddedIndex(), -1);
}

void ListBoxTest::columnWidthsFollowTheList_data() {
    QTest::addColumn<QString>("widths");
    QTest::addColumn<QList<double>>("fractions");
    QTest::newRow("with differences") << "50%,25%,25%" << QList<double>{0.5, 0.25, 0.25};
    // A share of 0% stands for a column that is hidden.
    QTest::newRow("without differences") << "75%,25%,0%" << QList<double>{0.75, 0.25, 0.0};
}

void ListBoxTest::columnWidthsFollowTheList() {
    QFETCH(QString, widths);
    QFETCH(QList<double>, fractions);
    ListBox list;
    list.resize(501, 167);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.setColumnWidths(widths));
    QCOMPARE(list.columnWidths(), widths);
    // The list shrinks, then grows, so the widths must be worked out afresh at each resize and not
    // only when they are set.
    for (const int width : {501, 401, 600}) {
        list.resize(width, 141);
        // The window system may answer a resize late, so the width is polled rather than read
        // once.
        QTRY_COMPARE(list.width(), width);
        // The shares are taken of the viewport, which leaves out the frame and any vertical scroll
        // bar.
        const int available = list.viewport()->width();
        for (int column = 0; column < 3; ++column) {
            // Each column is rounded on its own: with 401 points available, 50% is 200.5 and gives
            // 201, while 25% is 100.25 and gives 100.
            const int expected = qRound(available * fractions[column]);
            QCOMPARE(list.isColumnHidden(column), expected == 0);
            if (expected > 0)
                QCOMPARE(list.columnWidth(column), expected);
        }
    }
}

void ListBoxTest::badWidthTextChangesNothing() {
    ListBox list;
    // In turn: too few parts, a part that is no number, no text, too many parts, and a negative
    // share.
    for (const char* bad : {"50%,25%", "50%,x,25%", "", "50%,25%,25%,10%", "-5%,50%,50%"})
        QVERIFY(!list.setColumnWidths(QString::fromLatin1(bad)));
    // No valid text was ever set, so these are the widths a new list starts with, still in place
    // after five refusals.
    QCOMPARE(list.columnWidths(), QStringLiteral("50%,25%,25%"));
}

void ListBoxTest::cellsLookAsTheStyleDrawsThem_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("focused");
    // True for the styles under which the list is expected to paint plain cells without calling
    // the style.
    QTest::addColumn<bool>("drawnHere");
    QTest::newRow("fusion") << "Fusion" << true << false << true;
    QTest::newRow("fusion, focus in the list") << "Fusion" << true << true << true;
    QTest::newRow("fusion, disabled") << "Fusion" << false << false << true;
    QTest::newRow("another style") << "Windows" << true << false << false;
}

namespace {
// A style that counts the cells drawn through it.
class CountingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Counts item view cells and passes every element on, so the picture stays that of the wrapped
    // style.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ItemViewItem)
            ++cells;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl() is const in QStyle.
    mutable int cells = 0;
};
} // namespace

// The list draws plain cells itself under the styles whose cells it knows: what it draws must
// be, pixel for pixel, what the style draws for the same cells, in every state a cell has.
void ListBoxTest::cellsLookAsTheStyleDrawsThem() {
    QFETCH(QString, style);
    QFETCH(bool, enabled);
    QFETCH(bool, focused);
    QFETCH(bool, drawnHere);
    // Paints one list and hands back its picture and its cell count through pointers: QVERIFY
    // leaves with a bare return, so the lambda can't return a value.
    const auto grabList = [&](bool byTheStyle, int* throughStyle, QImage* image) {
        // Declared before the list, hence destroyed after it: setStyle() does not take ownership,
        // and the list must not outlive its style.
        CountingStyle counting(QStyleFactory::create(style));
        ListBox list;
        list.setStyle(&counting);
        // The stock delegate sends each cell to the style, which gives the reference picture.
        if (byTheStyle)
            list.setItemDelegate(new QStyledItemDelegate(&list));
        list.resize(420, 160);
        QPalette colours = list.palette(); // each text's colour told apart
        colours.setColor(QPalette::Text, QColor(150, 0, 0));
        colours.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 150, 0));
        colours.setColor(QPalette::HighlightedText, QColor(0, 0, 150));
        list.setPalette(colours);
        RowListModel* rows = list.rows();
        const QStringList texts{
            QStringLiteral("Chronomètre 1, départ"),
            QStringLiteral("Temps intermédiaire  2:"),
            QStringLiteral("Une étiquette bien trop longue pour tenir dans sa colonne, coupée"),
            QString(),
            QStringLiteral("Ωμέγα — ½ ✓"),
            QStringLiteral("deux\u2028lignes"),
        };
        for (const QString& text : texts) {
            const int row = rows->addRow(text);
            rows->setCell(row, 1, QStringLiteral("0:00:0%1:41").arg(row));
            // Even rows leave the third cell empty, so empty cells are compared both plain and
            // selected.
            rows->setCell(row, 2, row % 2 ? QStringLiteral("+   0:00:00:21") : QString());
        }
        list.setCurrentIndex(rows->index(1, 1));
        // Replaces the selection made by setCurrentIndex() with the whole of rows 1 and 2; the
        // current cell stays (1, 1), so the cell with the focus is also a selected one.
        list.selectionModel()->select(QItemSelection(rows->index(1, 0), rows->index(2, 2)),
                                      QItemSelectionModel::ClearAndSelect);
        list.setEnabled(enabled);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        if (focused)
            list.setFocus();
        else
            list.clearFocus();
        // Showing the list may already have painted it; from here only the cells drawn by the grab
        // count.
        counting.cells = 0;
        *image = list.viewport()->grab().toImage();
        *throughStyle = counting.cells;
        // Takes the local style off the list before both go out of scope.
        list.setStyle(nullptr);
    };
    int cellsHere = 0, cellsByStyle = 0;
    QImage here, byStyle;
    grabList(false, &cellsHere, &here);
    // A QVERIFY that fails in the lambda only leaves the lambda, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed())
        return;
    grabList(true, &cellsByStyle, &byStyle);
    QVERIFY(!here.isNull());
    QCOMPARE(here.size(), byStyle.size());
    QVERIFY2(here == byStyle, "the list's cells differ from the style's drawing");
    // Every cell went through the style in one; in the other, only the cut one, the one of
    // two lines and the one with the focus did, under the styles whose cells the list draws
    // itself.
    QCOMPARE(cellsByStyle, 18);
    // Two are the first cells of rows 2 and 5; the focus adds cell (1, 1).
    if (drawnHere)
        QCOMPARE(cellsHere, focused ? 3 : 2);
    else
        QCOMPARE(cellsHere, cellsByStyle);
}

void ListBoxTest::lookAndSelection() {
    ListBox list;
    list.resize(300, 100);
    QVERIFY(list.horizontalHeader()->isHidden());
    QVERIFY(list.verticalHeader()->isHidden());
    QVERIFY(!list.showGrid());
    QCOMPARE(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list.selectedRow(), -1);
    // Far more rows than 100 points of height can show, so the list has to scroll.
    for (int i = 0; i < 50; ++i)
        list.rows()->addRow(QString::number(i));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTRY_VERIFY(list.verticalScrollBar()->isVisible());
    list.selectLastRow();
    QCOMPARE(list.selectedRow(), 49);
    // selectedRows() counts only rows selected in every column, so this also shows that the whole
    // row is taken.
    QCOMPARE(list.selectionModel()->selectedRows().size(), 1);
    // Selecting the last row scrolls it into view.
    QVERIFY(list.viewport()->rect().contains(list.visualRect(list.rows()->index(49, 0)).center()));
    // Several rows can be selected at once; the first one is the selected row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list.visualRect(list.rows()->index(47, 0)).center());
    QCOMPARE(list.selectionModel()->selectedRows().size(), 2);
    // Row 47 was clicked after 49 was selected: the topmost row is returned, not the latest.
    QCOMPARE(list.selectedRow(), 47);
    // A row of -1 clears the selection.
    list.setSelectedRow(-1);
    QCOMPARE(list.selectedRow(), -1);
}

void ListBoxTest::alignmentAndEditingPerColumn() {
    RowListModel rows;
    rows.addRow(QStringLiteral("<b>pas gras</b>"));
    rows.setColumnAlignment(1, Qt::AlignRight);
    rows.setColumnAlignment(2, Qt::AlignRight);
    QVERIFY(rows.columnAlignment(0) & Qt::AlignLeft);
    // Tested as a flag, since the value may hold a vertical alignment as well.
    QVERIFY(rows.data(rows.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() &
            Qt::AlignRight);
    QVERIFY(!(rows.flags(rows.index(0, 0)) & Qt::ItemIsEditable));
    rows.setColumnEditable(0, true);
    QVERIFY(rows.flags(rows.index(0, 0)) & Qt::ItemIsEditable);
    // Making column 0 editable leaves its neighbours read-only.
    QVERIFY(!(rows.flags(rows.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(rows.setData(rows.index(0, 0), QStringLiteral("édité"), Qt::EditRole));
    QCOMPARE(rows.cell(0, 0), QStringLiteral("édité"));
    rows.setColumnEditable(0, false);
    QVERIFY(!(rows.flags(rows.index(0, 0)) & Qt::ItemIsEditable));
}

// Expands to a main() that creates the QApplication and runs the class. It needs only the class
// declaration, so test functions can still be defined below it.
QTEST_MAIN(ListBoxTest)
void ListBoxTest::cutCellShowsItsWholeText_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("helpTags");
    QTest::addColumn<QString>("tip"); // what the tool tip over the label shows
    const QString longLabel = QStringLiteral("Passage au sommet du col, après la longue montée");
    QTest::newRow("cut") << longLabel << true << longLabel;
    // The cell's own text, not a help tag: it shows with the help tags off too.
    QTest::newRow("cut, help tags off") << longLabel << false << longLabel;
    QTest::newRow("whole: the list's help tag") << "Départ" << true << "Aide de la liste";
    QTest::newRow("whole, help tags off") << "Départ" << false << "";
    QTest::newRow("cut markup shows as typed")
        << "<b>gras</b> et un texte bien trop long pour la colonne" << true
        << "<b>gras</b> et un texte bien trop long pour la colonne";
    // A label of two lines counts as cut even though it is short; the expected text has a space
    // because the test collapses white space before comparing.
    QTest::newRow("two lines") << "un\ndeux" << true << "un deux";
    QTest::newRow("cut markup, help tags off")
        << "<b>gras</b> et un texte bien trop long pour la colonne" << false
        << "<b>gras</b> et un texte bien trop long pour la colonne";
}

void ListBoxTest::cutCellShowsItsWholeText() {
    QFETCH(QString, label);
    QFETCH(bool, helpTags);
    QFETCH(QString, tip);
    ListBox list;
    list.resize(300, 120); // the label's column: 150 points
    list.setToolTip(helpTags ? QStringLiteral("Aide de la liste") : QString());
    list.rows()->addRow(label);
    list.rows()->setCell(0, 1, QStringLiteral("0:00:05:67"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QRect cell = list.visualRect(list.rows()->index(0, 0));
    QVERIFY(cell.isValid());
    // Sent straight to the viewport, the event asks for the tip at once, with no pointer to move
    // and no hover delay.
    QHelpEvent help(QEvent::ToolTip, cell.center(), list.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list.viewport(), &help);
    QTextDocument shown;
    // Reads the tip as a user would see it: escaped markup comes back as typed, while live tags
    // would vanish from the plain text and fail the comparison. With no tip up, the text is empty.
    shown.setHtml(QToolTip::isVisible() ? QToolTip::text() : QString());
    QCOMPARE(shown.toPlainText().simplified(), tip);
    QToolTip::hideText();
    // A time is never cut: over it, only the list's own tag.
    QCOMPARE(list.cutCellText(list.rows()->index(0, 1)), QString());
}

void ListBoxTest::endOfAnEditIsSignalled_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept with Return") << int(Qt::Key_Return) << true;
    QTest::newRow("given up with Escape") << int(Qt::Key_Escape) << false;
}

void ListBoxTest::endOfAnEditIsSignalled() {
    QFETCH(int, key);
    QFETCH(bool, kept);
    ListBox list;
    list.resize(300, 120);
    list.rows()->replaceAllRows({{"a", "0:00:01:00", ""}, {"b", "0:00:02:00", "+  0:00:01:00"}});
    // The cell must be editable before edit() is called, or no editor opens.
    list.rows()->setColumnEditable(2, true);
    list.show();
    QApplication::setActiveWindow(&list);
    QVERIFY(QTest::qWaitForWindowActive(&list));
    QSignalSpy ended(&list, &ListBox::cellEditEnded);
    const QModelIndex cell = list.rows()->index(1, 2);
    list.setCurrentIndex(cell);
    list.edit(cell);
    // The editor has opened once the focus has left the list for another widget.
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != &list);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    // Typing alone does not end the edit.
    QCOMPARE(ended.count(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // Return lets the editor see the key first: the end comes from the event loop.
    QTRY_COMPARE(ended.count(), 1);
    // The signal carries the row, then the column.
    QCOMPARE(ended[0], (QList<QVariant>{1, 2}));
    // The cell held no "x" before, so finding one tells a kept edit from one given up.
    QCOMPARE(list.rows()->cell(1, 2).contains(u'x'), kept);
}

#include "tst_list_box.moc"
