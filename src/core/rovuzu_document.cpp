#include "core/rovuzu_document.h"

#include <QStringDecoder>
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

QByteArray write(const QString& header, const QString& comment, const std::vector<Row>& rows) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(128 + comment.size() + rows.size() * 48));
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
    for (const Row& row : rows) {
        out += row[0].toUtf8();
        out += '\t';
        out += row[1].toUtf8();
        out += '\t';
        out += row[2].toUtf8();
        out += '\n';
    }
    return out;
}

QString decodeDocumentText(const QByteArray& bytes) {
    // A byte-order mark tells UTF-16 (or UTF-32) from the UTF-8 the program writes; the mark
    // itself is not part of the text.
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(bytes);
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        return decoder(bytes);
    }
    const QByteArrayView utf8Mark("\xEF\xBB\xBF");
    return QString::fromUtf8(QByteArrayView(bytes).startsWith(utf8Mark)
                                 ? QByteArrayView(bytes).sliced(utf8Mark.size())
                                 : QByteArrayView(bytes));
}

Contents read(const QByteArray& bytes) {
    const QString text = decodeDocumentText(bytes);

    Contents contents;
    const qsizetype size = text.size();
    qsizetype lineStart = 0;
    qsizetype lineNumber = 0;
    while (lineStart < size) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < size && text[lineEnd] != u'\n' && text[lineEnd] != u'\r')
            ++lineEnd;
        const QStringView line = QStringView(text).mid(lineStart, lineEnd - lineStart);

        const qsizetype firstTab = line.indexOf(u'\t');
        if (firstTab >= 0) {
            const qsizetype secondTab = line.indexOf(u'\t', firstTab + 1);
            Row row;
            row[0] = line.left(firstTab).toString();
            if (secondTab >= 0) {
                row[1] = line.mid(firstTab + 1, secondTab - firstTab - 1).toString();
                row[2] = line.mid(secondTab + 1).toString();
            } else {
                row[1] = line.mid(firstTab + 1).toString();
            }
            contents.rows.push_back(std::move(row));
        } else if (lineNumber >= 2 && !line.isEmpty() && line[0] != u'-') {
            contents.comment += line;
            contents.comment += u'\r';
        }

        // CRLF is one line end; a lone CR or LF is one too.
        if (lineEnd < size && text[lineEnd] == u'\r' && lineEnd + 1 < size &&
            text[lineEnd + 1] == u'\n')
            ++lineEnd;
        lineStart = lineEnd + 1;
        ++lineNumber;
    }
    return contents;
}

std::vector<Row> rowsOf(const RowListModel& model, int count) {
    std::vector<Row> rows;
    const int n = std::min(count, model.count());
    rows.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        rows.push_back(model.rowAt(i));
    return rows;
}

} // namespace RovuzuDocument
