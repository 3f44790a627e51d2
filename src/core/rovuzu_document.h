#pragma once

#include "core/row_list_model.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The timing-list document: a header line, 61 hyphens, the comment, 62 hyphens and one
// tab-separated line per row (cell 0, tab, cell 1, tab, cell 2). Written in UTF-8 with LF line
// ends; read back with LF, CRLF or a lone CR.
namespace RovuzuDocument {

using Row = RowListModel::Row;

struct Contents {
    RowStore rows;
    QString comment; // each comment line followed by a carriage return
};

// "Tableau de chronométrage créé le " + date + " à " + time + " par VekDuvida."
QString headerLine(const QString& shortDate, const QString& shortTime);

// The whole document; the comment is written as it is, line breaks included.
QByteArray write(const QString& header, const QString& comment, const RowStore& rows);

// Reads any text: a line holding a tab is a row (cell 0 before the first tab, cell 1 up to
// the second tab, cell 2 the rest, further tabs included; with one tab cell 2 is empty);
// from the third line on, a non-empty line that does not start with "-" is comment text.
// Bytes that are not valid UTF-8 are read with replacement characters. A document that starts
// with a UTF-16 byte-order mark is read as UTF-16; a UTF-8 byte-order mark is skipped.
Contents read(const QByteArray& bytes);

// The first count rows of a list, for writing (the text itself is shared, not copied).
RowStore rowsOf(const RowListModel& model, int count);

} // namespace RovuzuDocument
