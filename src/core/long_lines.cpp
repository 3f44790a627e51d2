#include "core/long_lines.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

bool endsALine(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// Where to break a line that would run past `limit` (its first code unit too many): there, or
// a little before, at the end of a grapheme when one ends within reach.
qsizetype breakBefore(const QString& text, qsizetype lineStart, qsizetype limit) {
    constexpr qsizetype reach = 32;
    const qsizetype from = std::max(lineStart, limit - reach);
    const qsizetype to = std::min(text.size(), limit + reach);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData() + from,
                                  to - from);
    graphemes.setPosition(limit - from);
    const qsizetype boundary =
        graphemes.isAtBoundary() ? limit - from : graphemes.toPreviousBoundary();
    if (boundary > 0)
        return from + boundary;
    // A grapheme longer than the reach (a long run of accents): between two characters.
    return text[limit].isLowSurrogate() && text[limit - 1].isHighSurrogate() ? limit - 1 : limit;
}

} // namespace

LongLines::Broken LongLines::broken(const QString& text) {
    Broken shown;
    qsizetype copied = 0;
    qsizetype lineStart = 0;
    int line = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (endsALine(c)) {
            // "\r\n" is one line break, counted at its "\n".
            if (c != u'\r' || i + 1 == text.size() || text[i + 1] != u'\n')
                ++line;
            lineStart = i + 1;
        } else if (i - lineStart == longestShownLine) {
            const qsizetype cut = breakBefore(text, lineStart, i);
            shown.text += QStringView(text).mid(copied, cut - copied);
            shown.text += u'\n';
            copied = cut;
            shown.linesEndingWithShownBreak.push_back(line++);
            lineStart = cut;
        }
    }
    if (copied == 0)
        shown.text = text;
    else
        shown.text += QStringView(text).mid(copied);
    return shown;
}
