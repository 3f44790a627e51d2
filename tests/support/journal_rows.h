#pragma once

#include "core/row_store.h"

#include <QFile>
#include <QString>
#include <vector>

// Rows as plain values, to compare a journal read back with the list it followed.
namespace JournalRows {

using Rows = std::vector<RowStore::Row>;

inline Rows asRows(const RowStore& store) {
    Rows rows;
    for (int i = 0; i < store.size(); ++i)
        rows.push_back(store.row(i));
    return rows;
}

inline QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace JournalRows
