#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <initializer_list>
#include <vector>

// The text of a list's rows, kept compactly: the three cells of every row as UTF-8 in one
// buffer, and per row where its cells start and how long they are. A QString is built only
// for a cell someone reads, so a list of a million rows costs its text and 24 bytes a row.
// A changed or removed cell leaves its old bytes behind until they weigh as much as the live
// text; the buffer is then packed again.
class RowStore {
public:
    static constexpr int columns = 3;
    using Row = std::array<QString, columns>;

    RowStore() = default;
    // From rows held as strings (tests, small lists).
    RowStore(const std::vector<Row>& rows); // NOLINT: a list of rows is a store of rows
    RowStore(std::initializer_list<Row> rows);

    int size() const { return static_cast<int>(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    // The text held, live and left behind.
    qsizetype textBytes() const { return m_text.size(); }

    // Room for so many more rows and bytes of text, when the caller knows.
    void reserve(qsizetype rows, qsizetype textBytes);
    // The cells as UTF-8.
    void append(QByteArrayView cell0, QByteArrayView cell1, QByteArrayView cell2);
    void append(const Row& row);
    void set(int row, int column, QByteArrayView utf8);
    void remove(int row);
    void clear();

    QByteArrayView utf8(int row, int column) const {
        const Span& span = m_rows[static_cast<size_t>(row)];
        qsizetype start = span.start;
        for (int c = 0; c < column; ++c)
            start += span.length[c];
        return QByteArrayView(m_text.constData() + start, span.length[column]);
    }
    QString text(int row, int column) const { return QString::fromUtf8(utf8(row, column)); }
    Row row(int row) const { return {text(row, 0), text(row, 1), text(row, 2)}; }
    Row operator[](int index) const { return row(index); }

    // Rows one after the other, as strings.
    class const_iterator {
    public:
        const_iterator(const RowStore* store, int index) : m_store(store), m_index(index) {}
        Row operator*() const { return m_store->row(m_index); }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        const RowStore* m_store;
        int m_index;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    bool operator==(const RowStore& other) const;

private:
    // A row's cells lie one after the other from start.
    struct Span {
        qsizetype start;
        std::array<quint32, columns> length;
    };
    qsizetype liveBytes(const Span& span) const {
        return qsizetype(span.length[0]) + span.length[1] + span.length[2];
    }
    void packWhenWasteful();
    // Makes the text longer by bytes, to be written at the pointer returned.
    char* growText(qsizetype bytes);

    QByteArray m_text;
    std::vector<Span> m_rows;
    qsizetype m_waste = 0; // bytes of m_text no row uses any more
};
