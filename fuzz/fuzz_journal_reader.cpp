// libFuzzer target: the crash-recovery journal's reader, on any bytes.
#include "documents/recovery_journal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using Rows = std::vector<RowListModel::Row>;

Rows asRows(const RowStore& store) {
    Rows rows;
    for (int i = 0; i < store.size(); ++i)
        rows.push_back(store.row(i));
    return rows;
}

// A row or column number as the journal writes it; any other text is none (-1). Values past
// any list stay past it.
qsizetype plainIndex(const QByteArray& text) {
    if (text.isEmpty())
        return -1;
    qsizetype value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = std::min<qsizetype>(value * 10 + (c - '0'), qsizetype(1) << 40);
    }
    return value;
}

// A change's line count: digits only, below 2^48; anything else is none (-1).
qsizetype groupSize(const QByteArray& text) {
    constexpr qsizetype beyond = qsizetype(1) << 48;
    if (text.isEmpty())
        return -1;
    qsizetype value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = std::min<qsizetype>(value * 10 + (c - '0'), beyond);
    }
    return value < beyond ? value : -1;
}

// The journal replayed the plain way, one line after the other on a vector. Slow on long
// journals, and obviously right: the reader must agree with it.
Rows replayPlainly(const QByteArray& bytes) {
    Rows rows;
    const qsizetype lastEnd = bytes.lastIndexOf('\n');
    if (lastEnd < 0)
        return rows;
    const QList<QByteArray> lines = bytes.left(lastEnd).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        const qsizetype size = qsizetype(rows.size());
        if (fields[0] == "G" && fields.size() == 2 && groupSize(fields[1]) > lines.size() - 1 - i)
            break; // a change cut short: left out whole
        if (fields[0] == "C") {
            rows.clear();
        } else if (fields[0] == "A" && fields.size() == 4) {
            rows.push_back({RecoveryJournal::unescape(fields[1]),
                            RecoveryJournal::unescape(fields[2]),
                            RecoveryJournal::unescape(fields[3])});
        } else if (fields[0] == "S" && fields.size() == 4) {
            const qsizetype row = plainIndex(fields[1]);
            const qsizetype column = plainIndex(fields[2]);
            if (row >= 0 && row < size && column >= 0 && column < 3)
                rows[size_t(row)][size_t(column)] = RecoveryJournal::unescape(fields[3]);
        } else if (fields[0] == "R" && fields.size() == 2) {
            const qsizetype row = plainIndex(fields[1]);
            if (row >= 0 && row < size)
                rows.erase(rows.begin() + row);
        }
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The work grows no faster than the input, whatever counts and indexes it claims: each
    // line's end is looked for at most three times.
    qsizetype visited = 0;
    const Rows rows = asRows(RecoveryJournal::parse(bytes, &visited));
    const auto lines = qsizetype(std::count(data, data + size, uint8_t('\n')));
    if (visited > 3 * (lines + 1))
        __builtin_trap();
    if (size <= 8192 && rows != replayPlainly(bytes.toByteArray()))
        __builtin_trap();
    // Journalled again as plain appends, the rows come back as they are.
    QByteArray again;
    for (const auto& row : rows)
        again += "A\t" + RecoveryJournal::escape(row[0]) + '\t' + RecoveryJournal::escape(row[1]) +
                 '\t' + RecoveryJournal::escape(row[2]) + '\n';
    if (asRows(RecoveryJournal::parse(again)) != rows)
        __builtin_trap();
    return 0;
}
