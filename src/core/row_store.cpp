/*
 * Keeps the text of every row in one UTF-8 buffer, m_text, with a Span per row giving its start
 * and three cell lengths. The cells of a row lie side by side, but rows may lie in another order
 * than in m_rows, because a changed row can move to the end. Bytes left behind are counted in
 * m_waste until packWhenWasteful copies the live ones together. Any change may move the buffer, so
 * views of cells taken earlier must not be used after it. Row and column numbers are not checked
 * here.
 */
#include "core/row_store.h"

#include <algorithm>
#include <cstring>

RowStore::RowStore(const std::vector<Row>& rows) {
    m_rows.reserve(rows.size());
    for (const Row& row : rows)
        append(row);
}

RowStore::RowStore(std::initializer_list<Row> rows) {
    m_rows.reserve(rows.size());
    for (const Row& row : rows)
        append(row);
}

// Both amounts are added to what the store already holds; negative ones count as 0.
void RowStore::reserve(qsizetype rows, qsizetype textBytes) {
    m_rows.reserve(m_rows.size() + static_cast<size_t>(std::max<qsizetype>(rows, 0)));
    m_text.reserve(m_text.size() + std::max<qsizetype>(textBytes, 0));
}

// The start is noted before the buffer grows. With 10 bytes stored, "ab", "" and "c" give start 10
// and lengths 2, 0, 1, and the buffer ends at 13. The cells must come from outside this store,
// since growText may move its text.
void RowStore::append(QByteArrayView cell0, QByteArrayView cell1, QByteArrayView cell2) {
    const Span span{m_text.size(),
                    {quint32(cell0.size()), quint32(cell1.size()), quint32(cell2.size())}};
    char* at = growText(cell0.size() + cell1.size() + cell2.size());
    for (const QByteArrayView cell : {cell0, cell1, cell2}) {
        // An empty view may hold a null pointer, which memcpy does not allow even for 0 bytes.
        if (!cell.isEmpty())
            std::memcpy(at, cell.data(), size_t(cell.size()));
        at += cell.size();
    }
    m_rows.push_back(span);
}

char* RowStore::growText(qsizetype bytes) {
    const qsizetype size = m_text.size();
    // Doubling, so that appending stays amortised constant however the text grows.
    if (size + bytes > m_text.capacity())
        m_text.reserve(std::max(size + bytes, 2 * m_text.capacity()));
    // The new bytes have no set content; the caller fills them through the returned pointer before
    // anything else changes m_text.
    m_text.resize(size + bytes);
    return m_text.data() + size;
}

void RowStore::append(const Row& row) {
    append(row[0].toUtf8(), row[1].toUtf8(), row[2].toUtf8());
}

void RowStore::set(int row, int column, QByteArrayView utf8) {
    Span& span = m_rows[static_cast<size_t>(row)];
    const qsizetype oldBytes = liveBytes(span);
    // A view into this very buffer would be overwritten by the rewriting in place, so such a text
    // takes the copying path below.
    const bool fromOurText = utf8.data() >= m_text.constData() &&
                             utf8.data() < m_text.constData() + m_text.size();
    if (span.start + oldBytes == m_text.size() && !fromOurText) {
        // The row written last (a lap being filled in): its cells are rewritten where they
        // stand, from the changed one on.
        qsizetype cellStart = span.start;
        for (int c = 0; c < column; ++c)
            cellStart += span.length[c];
        // Copied before the truncation drops it. Setting column 1 of "lap", "", "x" to "0:05"
        // keeps "x" aside, cuts after "lap", then writes "0:05" and "x".
        const QByteArray following = m_text.sliced(cellStart + span.length[column]);
        m_text.truncate(cellStart);
        char* at = growText(utf8.size() + following.size());
        if (!utf8.isEmpty())
            std::memcpy(at, utf8.data(), size_t(utf8.size()));
        if (!following.isEmpty())
            std::memcpy(at + utf8.size(), following.constData(), size_t(following.size()));
        span.length[column] = quint32(utf8.size());
        return;
    }
    // Elsewhere the row moves to the end of the buffer, its other cells with it.
    std::array<QByteArray, columns> cells;
    // Own copies, because the appends below can reallocate m_text and leave views of it dangling.
    for (int c = 0; c < columns; ++c)
        cells[c] = c == column ? utf8.toByteArray() : this->utf8(row, c).toByteArray();
    m_waste += oldBytes;
    span.start = m_text.size();
    for (int c = 0; c < columns; ++c) {
        span.length[c] = quint32(cells[c].size());
        m_text.append(cells[c]);
    }
    packWhenWasteful();
}

void RowStore::remove(int row) {
    const auto at = m_rows.begin() + row;
    const qsizetype bytes = liveBytes(*at);
    // Text at the buffer's end can simply be cut off; elsewhere it stays as a gap and counts as
    // waste.
    if (at->start + bytes == m_text.size())
        m_text.truncate(at->start);
    else
        m_waste += bytes;
    m_rows.erase(at);
    if (m_rows.empty()) {
        clear();
        return;
    }
    packWhenWasteful();
}

// Assigning new containers gives up the memory held, where clearing the vector would keep its
// capacity.
void RowStore::clear() {
    m_text = QByteArray();
    m_rows = std::vector<Span>();
    m_waste = 0;
}

void RowStore::packWhenWasteful() {
    // Packing costs the live text once; doing it only when the waste is as large keeps every
    // change amortised constant.
    if (m_waste < 4096 || m_waste < m_text.size() / 2)
        return;
    QByteArray packed;
    packed.reserve(m_text.size() - m_waste);
    // Copying in row order also brings the text back into the order of the list.
    for (Span& span : m_rows) {
        const qsizetype bytes = liveBytes(span);
        const qsizetype start = packed.size();
        packed.append(m_text.constData() + span.start, bytes);
        span.start = start;
    }
    m_text = std::move(packed);
    m_waste = 0;
}

// Compares cells, not spans: equal lists can have different starts and waste after different
// edits.
bool RowStore::operator==(const RowStore& other) const {
    if (size() != other.size())
        return false;
    for (int r = 0; r < size(); ++r)
        for (int c = 0; c < columns; ++c)
            if (utf8(r, c) != other.utf8(r, c))
                return false;
    return true;
}
