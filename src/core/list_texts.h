#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class RowListModel;

// The timing list as text for spreadsheets: a CSV file in the form a French spreadsheet reads
// by default, and the rows a copy puts on the clipboard.
namespace ListTexts {

// A time cell ("0:00:05:67", "-0:00:00:30") or a difference cell ("+  0:00:05:67") as
// decimal seconds with a decimal comma ("5,67"); "" for any other text.
QString secondsOfTimeCell(const QString& cell);
QString secondsOfDifferenceCell(const QString& cell);

// One field, quoted when it holds the separator, a double quote, CR or LF, or starts or ends
// with a blank.
QString csvField(const QString& text, QChar separator);

// The whole file: UTF-8 with a byte-order mark, ";" between fields, CRLF line ends, a header
// row, the three cells as shown, then the two times in seconds. A cell that a spreadsheet would
// run as a formula (one starting with "=", "+", "-" or "@", even behind blanks or invisible
// characters, or with a tab or a carriage return; a label, or anything but a time in the time
// columns) gets a leading apostrophe, which makes it text; a separator row of hyphens stays as it
// is.
QByteArray csvBytes(const RowListModel& rows);

// The rows (indices into the model, in that order) as tab-separated text and as an HTML table,
// cells a spreadsheet would run marked as in the CSV file.
QString tabSeparatedText(const RowListModel& rows, const QList<int>& indices);
QString htmlTable(const RowListModel& rows, const QList<int>& indices);

} // namespace ListTexts
