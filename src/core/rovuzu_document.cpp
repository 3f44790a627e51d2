#include "core/rovuzu_document.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace RovuzuDocument {

namespace {
const QByteArray shortSeparator(61, '-');
const QByteArray longSeparator(62, '-');

void appendLine(QByteArray& out, const QString& text) {
    out += text.toUtf8();
    out += '\n';
}
} // namespace

QString headerLine(const QString& shortDate, const QString& shortTime) {
    return QStringLiteral("Tableau de chronométrage créé le ") + shortDate + QStringLiteral(" à ") +
           shortTime + QStringLiteral(" par VekDuvida.");
}

QByteArray write(const QString& header, const QString& comment, const RowStore& rows) {
    QByteArray out;
    out.reserve(128 + comment.size() * 3 + rows.textBytes() + qsizetype(rows.size()) * 3);
    appendLine(out, header);
    out += shortSeparator + '\n';
    // The comment's lines end with LF, as the document's; a line break that ends the comment
    // (every line read back from a document carries one) would add an empty line each time a
    // document is opened and saved again.
    QString commentLines = comment;
    commentLines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    while (commentLines.endsWith(u'\n'))
        commentLines.chop(1);
    appendLine(out, commentLines);
    out += longSeparator + '\n';
    for (int r = 0; r < rows.size(); ++r) {
        out += rows.utf8(r, 0);
        out += '\t';
        out += rows.utf8(r, 1);
        out += '\t';
        out += rows.utf8(r, 2);
        out += '\n';
    }
    return out;
}

namespace {

// The document's text as UTF-8: as it stands in the usual case (valid UTF-8, with or without
// a byte-order mark), converted once otherwise. A byte-order mark tells UTF-16 (or UTF-32)
// from the UTF-8 the program writes; the mark itself is not part of the text. Bytes that are
// not UTF-8 become replacement characters.
QByteArray documentUtf8(const QByteArray& bytes) {
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(bytes);
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        return QString(decoder(bytes)).toUtf8();
    }
    const QByteArrayView utf8Mark("\xEF\xBB\xBF");
    const QByteArray text = QByteArrayView(bytes).startsWith(utf8Mark)
                                ? bytes.sliced(utf8Mark.size())
                                : bytes;
    return QByteArrayView(text).isValidUtf8() ? text : QString::fromUtf8(text).toUtf8();
}

} // namespace

Contents read(const QByteArray& bytes) {
    const QByteArray text = documentUtf8(bytes);
    const char* const data = text.constData();
    const qsizetype size = text.size();

    Contents contents;
    // Most of a document is its rows: room for them at once, the text copied once.
    contents.rows.reserve(std::count(data, data + size, '\n') + 1, size);
    QByteArray comment;
    qsizetype lineStart = 0;
    qsizetype lineNumber = 0;
    while (lineStart < size) {
        const char* const begin = data + lineStart;
        const char* end = begin;
        while (end < data + size && *end != '\n' && *end != '\r')
            ++end;
        const QByteArrayView line(begin, end - begin);

        const qsizetype firstTab = line.indexOf('\t');
        if (firstTab >= 0) {
            const qsizetype secondTab = line.indexOf('\t', firstTab + 1);
            if (secondTab >= 0)
                contents.rows.append(line.first(firstTab),
                                     line.sliced(firstTab + 1, secondTab - firstTab - 1),
                                     line.sliced(secondTab + 1));
            else
                contents.rows.append(line.first(firstTab), line.sliced(firstTab + 1), {});
        } else if (lineNumber >= 2 && !line.isEmpty() && line[0] != '-') {
            comment += line;
            comment += '\r';
        }

        // CRLF is one line end; a lone CR or LF is one too.
        qsizetype lineEnd = end - data;
        if (lineEnd < size && data[lineEnd] == '\r' && lineEnd + 1 < size &&
            data[lineEnd + 1] == '\n')
            ++lineEnd;
        lineStart = lineEnd + 1;
        ++lineNumber;
    }
    contents.comment = QString::fromUtf8(comment);
    return contents;
}

RowStore rowsOf(const RowListModel& model, int count) {
    RowStore rows = model.rows();
    while (rows.size() > std::max(count, 0))
        rows.remove(rows.size() - 1);
    return rows;
}

} // namespace RovuzuDocument
