#include "core/row_list_model.h"
#include "core/row_store.h"

#include <QSignalSpy>
#include <QTest>
#include <random>

namespace {
using Row = RowStore::Row;

QString randomText(std::mt19937& random) {
    static const QString pieces[] = {QStringLiteral(""), QStringLiteral("Tour"),
                                     QStringLiteral("é"), QStringLiteral("0:01:02:03"),
                                     QStringLiteral("\t"), QStringLiteral("日本"),
                                     QStringLiteral("🏃"), QString(300, u'x')};
    QString text;
    for (int n = int(random() % 4); n > 0; --n)
        text += pieces[random() % std::size(pieces)];
    return text;
}
} // namespace

class RowStoreTest : public QObject {
    Q_OBJECT
private slots:
    // Random appends, changes and removals, against a plain list of strings: the changes that
    // move a row and the packing of the text they leave behind keep every cell.
    void keepsEveryCellThroughChanges_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("appendPercent");
        for (unsigned seed : {1u, 2u, 3u}) {
            QTest::addRow("growing %u", seed) << seed << 50;
            QTest::addRow("mostly changes %u", seed) << seed << 10;
        }
    }
    void keepsEveryCellThroughChanges() {
        QFETCH(unsigned, seed);
        QFETCH(int, appendPercent);
        std::mt19937 random(seed);
        RowStore store;
        std::vector<Row> expected;
        qsizetype largest = 0;
        for (int step = 0; step < 4000; ++step) {
            const int roll = int(random() % 100);
            if (roll < appendPercent || expected.empty()) {
                const Row row{randomText(random), randomText(random), randomText(random)};
                store.append(row);
                expected.push_back(row);
            } else if (roll < 90) {
                const int row = int(random() % expected.size());
                const int column = int(random() % 3);
                const QString text = randomText(random);
                store.set(row, column, text.toUtf8());
                expected[size_t(row)][size_t(column)] = text;
            } else {
                const int row = int(random() % expected.size());
                store.remove(row);
                expected.erase(expected.begin() + row);
            }
            largest = std::max(largest, store.textBytes());
        }
        QCOMPARE(store, RowStore(expected));
        QCOMPARE(store.size(), int(expected.size()));
        for (int r = 0; r < store.size(); ++r)
            QCOMPARE(store.row(r), expected[size_t(r)]);
        // What changes leave behind is packed away: never more than twice the live text.
        qsizetype live = 0;
        for (const Row& row : expected)
            live += row[0].toUtf8().size() + row[1].toUtf8().size() + row[2].toUtf8().size();
        QVERIFY2(store.textBytes() <= 2 * live + 4096,
                 qPrintable(QStringLiteral("%1 bytes for %2").arg(store.textBytes()).arg(live)));
    }

    // A copy (rows taken for a save) keeps its rows while the list goes on changing.
    void aCopyKeepsItsRows() {
        RowStore store{{"a", "1", ""}, {"b", "2", "+ 1"}};
        const RowStore copy = store;
        store.set(1, 2, "changé");
        store.append("c", "3", "");
        store.remove(0);
        QCOMPARE(copy, (RowStore{{"a", "1", ""}, {"b", "2", "+ 1"}}));
        QCOMPARE(store, (RowStore{{"b", "2", "changé"}, {"c", "3", ""}}));
    }

    // The list shows at most 2,000 characters of a cell, cut between characters; editing and
    // every reader get the whole text.
    void aLongCellIsShownCutAndReadWhole() {
        RowListModel model;
        const QString longText = QString(1999, u'x') + QStringLiteral("éé") + QString(9000, u'y');
        model.addRow(longText);
        const QString shown = model.data(model.index(0, 0), Qt::DisplayRole).toString();
        QVERIFY(shown.size() >= 2000 && shown.size() < longText.size());
        QVERIFY(longText.startsWith(shown));
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(), longText);
        QCOMPARE(model.cell(0, 0), longText);
        QCOMPARE(model.rowAt(0)[0], longText);
    }
};

QTEST_GUILESS_MAIN(RowStoreTest)
#include "tst_row_store.moc"
