// The timing list as text for spreadsheets: CSV file, tab-separated text and HTML table.
#include "core/list_texts.h"

#include "core/row_list_model.h"

#include <algorithm>
#include <optional>

namespace {

// Hours are unbounded in the list, but more digits than this cannot be a real timing and
// would overflow the hundredths count.
constexpr int mostHourDigits = 12;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Reads exactly two digits at pos as a number below limit.
std::optional<int> twoDigits(QStringView text, qsizetype pos, int limit) {
    if (pos + 2 > text.size() || !isDigit(text[pos]) || !isDigit(text[pos + 1]))
        return std::nullopt;
    const int value = (text[pos].unicode() - u'0') * 10 + (text[pos + 1].unicode() - u'0');
    return value < limit ? std::optional<int>(value) : std::nullopt;
}

// "[-]H:MM:SS:CC" as signed hundredths; anything else, even with blanks around it, is not a time.
std::optional<qint64> hundredthsOf(QStringView text) {
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.mid(1);
    qsizetype pos = 0;
    qint64 hours = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        hours = hours * 10 + (text[pos].unicode() - u'0');
        if (++pos > mostHourDigits)
            return std::nullopt;
    }
    if (pos == 0 || text.size() != pos + 9)
        return std::nullopt;
    if (text[pos] != u':' || text[pos + 3] != u':' || text[pos + 6] != u':')
        return std::nullopt;
    const auto minutes = twoDigits(text, pos + 1, 60);
    const auto seconds = twoDigits(text, pos + 4, 60);
    const auto hundredths = twoDigits(text, pos + 7, 100);
    if (!minutes || !seconds || !hundredths)
        return std::nullopt;
    const qint64 total = ((hours * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths;
    return negative ? -total : total;
}

void appendDecimalSeconds(QString& out, qint64 hundredths) {
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    if (hundredths < 0)
        out += u'-';
    out += QString::number(magnitude / 100);
    out += u',';
    out += QChar(char16_t(u'0' + magnitude % 100 / 10));
    out += QChar(char16_t(u'0' + magnitude % 10));
}

QString decimalSeconds(qint64 hundredths) {
    QString out;
    appendDecimalSeconds(out, hundredths);
    return out;
}

bool needsQuotes(const QString& text, QChar separator) {
    if (text.isEmpty())
        return false;
    if (text.front() == u' ' || text.back() == u' ')
        return true;
    return std::any_of(text.begin(), text.end(), [separator](QChar c) {
        return c == separator || c == u'"' || c == u'\r' || c == u'\n';
    });
}

// What a spreadsheet may drop before it reads a cell, or that shows as nothing: blanks of every
// kind, control characters, and the zero-width and format characters (joiners, marks of
// direction, byte-order mark, Hangul fillers, variation selectors...). A formula behind them is
// still a formula to a spreadsheet that trims them, and looks like one to the user who pastes it.
bool showsNothing(char32_t c) {
    if (QChar::isSpace(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    // The rest of what Unicode tells a program to draw as nothing.
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           (c >= 0x180B && c <= 0x180F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// A cell that a spreadsheet would run instead of showing it: a formula ("=", and "+", "-" or "@"
// in some spreadsheets), even behind blanks or invisible characters, or anything behind a tab or a
// carriage return that a spreadsheet may drop before reading it. A row of hyphens only, the
// list's separator, runs nothing and stays as it is.
bool startsAFormula(char16_t first) {
    return first == u'=' || first == u'+' || first == u'-' || first == u'@';
}

bool spreadsheetWouldRun(QStringView cell) {
    if (cell.isEmpty())
        return false;
    if (cell.front() == u'\t' || cell.front() == u'\r')
        return true;
    qsizetype start = 0;
    while (start < cell.size()) {
        char32_t c = cell[start].unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(c) && start + 1 < cell.size() &&
            cell[start + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(cell[start], cell[start + 1]);
            length = 2;
        }
        if (!showsNothing(c))
            break;
        start += length;
    }
    const QStringView rest = cell.sliced(start);
    return !rest.isEmpty() && startsAFormula(rest.front().unicode()) &&
           !std::all_of(rest.begin(), rest.end(), [](QChar c) { return c == u'-'; });
}

// The length of what shows nothing at the start of a cell's UTF-8 bytes. A byte that does not
// start a whole character (the list holds none) ends it, as the replacement character would.
qsizetype invisibleStart(QByteArrayView cell) {
    qsizetype pos = 0;
    while (pos < cell.size()) {
        const uchar lead = uchar(cell[pos]);
        char32_t c = lead;
        qsizetype length = 1;
        if (lead >= 0x80) {
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
            if (length == 0 || lead >= 0xF8 || pos + length > cell.size())
                return pos;
            c = lead & (0x7F >> length);
            for (qsizetype i = 1; i < length; ++i) {
                const uchar next = uchar(cell[pos + i]);
                if ((next & 0xC0) != 0x80)
                    return pos;
                c = (c << 6) | (next & 0x3F);
            }
        }
        if (!showsNothing(c))
            return pos;
        pos += length;
    }
    return pos;
}

// The same on a cell's UTF-8 bytes: every character it looks for is ASCII, so a cell that starts
// with a visible ASCII character, as nearly all do, is decided on its first byte.
bool spreadsheetWouldRun(QByteArrayView cell) {
    if (cell.isEmpty())
        return false;
    const char first = cell.front();
    if (first == '\t' || first == '\r')
        return true;
    const bool visibleAscii = first > ' ' && first < '\x7F';
    const QByteArrayView rest = visibleAscii ? cell : cell.sliced(invisibleStart(cell));
    return !rest.isEmpty() && startsAFormula(char16_t(uchar(rest.front()))) &&
           !std::all_of(rest.begin(), rest.end(), [](char c) { return c == '-'; });
}

// A leading apostrophe makes a spreadsheet take the cell as text (and shows in it). It goes
// inside the quotes, where it is part of the cell: before them it would make the quotes part of
// the text. Times are left as shown: a spreadsheet reads them as text already, and a late
// countdown's "-0:00:00:30" keeps its look; only what else a time column holds (an edited cell,
// a document made elsewhere) is marked.
bool marksAsText(int column, const QString& cell) {
    const bool time = column == 1   ? !ListTexts::secondsOfTimeCell(cell).isEmpty()
                      : column == 2 ? !ListTexts::secondsOfDifferenceCell(cell).isEmpty()
                                    : false;
    return !time && spreadsheetWouldRun(cell);
}

QString quoted(QString text) {
    text.replace(u'"', QLatin1String("\"\""));
    return u'"' + text + u'"';
}

} // namespace

QString ListTexts::secondsOfTimeCell(const QString& cell) {
    const auto hundredths = hundredthsOf(cell);
    return hundredths ? decimalSeconds(*hundredths) : QString();
}

QString ListTexts::secondsOfDifferenceCell(const QString& cell) {
    const QLatin1StringView prefix("+  ");
    if (!cell.startsWith(prefix))
        return {};
    const auto hundredths = hundredthsOf(QStringView(cell).mid(prefix.size()));
    return hundredths ? decimalSeconds(*hundredths) : QString();
}

QString ListTexts::csvField(const QString& text, QChar separator) {
    return needsQuotes(text, separator) ? quoted(text) : text;
}

namespace {
// The same rules on a cell's UTF-8 bytes: every character they look for is ASCII.
void appendCsvField(QByteArray& out, QByteArrayView cell, char separator, bool markAsText) {
    const bool quote =
        !cell.isEmpty() && (cell.front() == ' ' || cell.back() == ' ' ||
                            std::any_of(cell.begin(), cell.end(), [=](char c) {
                                return c == separator || c == '"' || c == '\r' || c == '\n';
                            }));
    if (!quote) {
        if (markAsText)
            out += '\'';
        out += cell;
        return;
    }
    out += '"';
    if (markAsText)
        out += '\'';
    for (const char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// A time cell's text, for reading its seconds: times are ASCII and short, anything else is not
// a time (and reads as none).
QString timeText(QByteArrayView cell) {
    constexpr qsizetype longestTime = 32;
    return cell.size() <= longestTime ? QString::fromLatin1(cell) : QString();
}
} // namespace

QByteArray ListTexts::csvBytes(const RowListModel& rows) {
    const char separator = ';';
    // The byte-order mark tells the spreadsheet the file is UTF-8.
    QByteArray out = QStringLiteral("\uFEFFLibellé;Temps;Écart;Temps (s);Écart (s)\r\n").toUtf8();
    // Straight from the list's own UTF-8 text: nothing converted but the time cells read.
    out.reserve(out.size() + rows.rows().textBytes() + qsizetype(rows.count()) * 24);
    for (int row = 0; row < rows.count(); ++row) {
        const QByteArrayView label = rows.cellUtf8(row, 0);
        const QByteArrayView time = rows.cellUtf8(row, 1);
        const QByteArrayView difference = rows.cellUtf8(row, 2);
        const QByteArray timeSeconds = secondsOfTimeCell(timeText(time)).toLatin1();
        const QByteArray differenceSeconds =
            secondsOfDifferenceCell(timeText(difference)).toLatin1();
        // As marksAsText() rules, on the seconds already read.
        appendCsvField(out, label, separator, spreadsheetWouldRun(label));
        out += separator;
        appendCsvField(out, time, separator, timeSeconds.isEmpty() && spreadsheetWouldRun(time));
        out += separator;
        appendCsvField(out, difference, separator,
                       differenceSeconds.isEmpty() && spreadsheetWouldRun(difference));
        out += separator;
        out += timeSeconds;
        out += separator;
        out += differenceSeconds;
        out += "\r\n";
    }
    return out;
}

QString ListTexts::tabSeparatedText(const RowListModel& rows, const QList<int>& indices) {
    QString text;
    for (int row : indices) {
        for (int column = 0; column < RowListModel::columnCountValue; ++column) {
            if (column > 0)
                text += u'\t';
            // Tabs and line breaks inside a cell are quoted so it stays one cell when pasted;
            // blanks at its ends are not, as they cannot split it.
            QString cell = rows.cell(row, column);
            if (marksAsText(column, cell))
                cell.prepend(u'\'');
            const bool split = std::any_of(cell.begin(), cell.end(), [](QChar c) {
                return c == u'\t' || c == u'"' || c == u'\r' || c == u'\n';
            });
            text += split ? quoted(cell) : cell;
        }
        text += u'\n';
    }
    return text;
}

QString ListTexts::htmlTable(const RowListModel& rows, const QList<int>& indices) {
    QString html = QStringLiteral("<meta charset=\"utf-8\"><table>");
    for (int row : indices) {
        html += QLatin1String("<tr>");
        for (int column = 0; column < RowListModel::columnCountValue; ++column) {
            QString cell = rows.cell(row, column);
            if (marksAsText(column, cell))
                cell.prepend(u'\'');
            cell = cell.toHtmlEscaped();
            cell.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
            cell.replace(u'\r', QLatin1String("<br>"));
            cell.replace(u'\n', QLatin1String("<br>"));
            // Runs of blanks ("+  0:00:05:67") are kept as shown.
            html += QLatin1String("<td style=\"white-space:pre\">") + cell + QLatin1String("</td>");
        }
        html += QLatin1String("</tr>");
    }
    return html + QLatin1String("</table>");
}
