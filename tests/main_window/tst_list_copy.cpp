/*
 * Fills the list or the comment field of a whole main window, copies, and compares what lands on
 * the clipboard. The keyboard focus decides which of the two is copied, so each test sets the
 * focus, activates the window and waits for the focus to arrive first. The clipboard outlives a
 * single test, so the list tests clear it beforehand: an earlier copy can't pass for theirs.
 */
#include "menus/Menu.h"
#include "run_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMimeData>
#include <memory>

// The Edit menu's Copy: the list's rows, or the text field's selection.
class ListCopyTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row too, so no selection or list content carries over.
    void init() { f = std::make_unique<RunFixture>(); }
    void cleanup();

    void copiesRows_data();
    void copiesRows();
    void ctrlCInTheListCopiesIt();
    void copyInTheCommentFieldCopiesItsText();

private:
    std::unique_ptr<RunFixture> f;
};

void ListCopyTest::cleanup() {
    // The fixture goes first; only then can the check below tell whether a window was left on
    // show.
    f.reset();
    QCOMPARE(shownWindows(), QStringList());
}

void ListCopyTest::copiesRows_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("copied");
    QTest::newRow("none selected: whole list") << QList<int>{} << QList<int>{0, 1, 2, 3};
    QTest::newRow("one row") << QList<int>{1} << QList<int>{1};
    // Selected as 3 then 0, yet copied as 0 then 3.
    QTest::newRow("several, in list order") << QList<int>{3, 0} << QList<int>{0, 3};
}

void ListCopyTest::copiesRows() {
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, copied);
    const std::vector<RowListModel::Row> rows{
        {"Tour <1> & \"a\"", "0:00:05:67", ""},
        {"a\tb", "0:00:10:00", "+  0:00:04:33"},
        {separatorRow, "", ""},
        {"deux\nlignes", "0:01:00:00", "+  0:00:50:00"},
    };
    ListBox* list = f->w->ListBox1();
    list->rows()->replaceAllRows(rows);
    list->clearSelection();
    // Rows widens each selection from the first cell to the full row, and Select adds to what is
    // already selected.
    for (int row : selected)
        list->selectionModel()->select(list->rows()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->setFocus();
    QApplication::setActiveWindow(f->w);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QGuiApplication::clipboard()->clear();
    f->w->menu()->EditCopy()->trigger();

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasText());
    QVERIFY(data->hasHtml());
    // Plain text: one line per row, cells between tabs, a cell holding a tab or a line
    // break quoted so that it stays one cell.
    const QStringList textOf{"\"Tour <1> & \"\"a\"\"\"\t0:00:05:67\t",
                             "\"a\tb\"\t0:00:10:00\t+  0:00:04:33",
                             separatorRow + "\t\t", "\"deux\nlignes\"\t0:01:00:00\t+  0:00:50:00"};
    QString text;
    QString html;
    for (int row : copied) {
        // The last line ends with a line break as well.
        text += textOf[row] + u'\n';
        html += QLatin1String("<tr>");
        // The pre style keeps tabs and the double space after "+", which HTML would otherwise
        // collapse.
        for (int column = 0; column < 3; ++column)
            html += QLatin1String("<td style=\"white-space:pre\">") +
                    rows[size_t(row)][size_t(column)].toHtmlEscaped().replace(u'\n', "<br>") +
                    QLatin1String("</td>");
        html += QLatin1String("</tr>");
    }
    QCOMPARE(data->text(), text);
    // Only the table is compared, as the clipboard may wrap it in more HTML.
    QVERIFY2(data->html().contains(QLatin1String("<table>") + html + QLatin1String("</table>")),
             qPrintable(data->html()));
    QVERIFY(data->html().contains(QLatin1String("Tour &lt;1&gt; &amp; &quot;a&quot;")) ==
            copied.contains(0));
}

void ListCopyTest::ctrlCInTheListCopiesIt() {
    ListBox* list = f->w->ListBox1();
    list->rows()->replaceAllRows({{"Tour 1", "0:00:05:67", ""},
                                  {"Tour 2", "0:00:10:00", "+  0:00:04:33"}});
    list->setSelectedRow(1);
    list->setFocus();
    QApplication::setActiveWindow(f->w);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QGuiApplication::clipboard()->clear();
    // Goes to the list as a key press, without triggering the menu action directly.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Tour 2\t0:00:10:00\t+  0:00:04:33\n"));
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasHtml());
}

void ListCopyTest::copyInTheCommentFieldCopiesItsText() {
    // The list has rows, and it is not the list that has the focus.
    f->w->ListBox1()->rows()->replaceAllRows({{"Tour 1", "0:00:05:67", ""}});
    QLineEdit* field = f->w->Commentaire();
    field->setText(QStringLiteral("tour rapide"));
    field->setFocus();
    QApplication::setActiveWindow(f->w);
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // Skips "tour " (5 characters) and takes the 6 of "rapide".
    field->setSelection(5, 6);
    f->w->menu()->EditCopy()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("rapide"));
    // HTML comes only with rows, so its absence shows that the list was not copied.
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
}

QTEST_MAIN(ListCopyTest)
#include "tst_list_copy.moc"
