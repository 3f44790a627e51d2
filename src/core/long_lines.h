#pragma once

#include <QString>
#include <vector>

// Very long lines shown broken for the eye. Qt lays a line (a text block) out whole, so a line
// of megabytes, such as the comment of a document made elsewhere, would freeze a text area or
// a printed text box; shown in lines of a few thousand characters it is laid out at once.
namespace LongLines {

// Long enough for any line a person types, short enough to lay out at once.
inline constexpr qsizetype longestShownLine = 4096;

struct Broken {
    // The text with a "\n" put into every line longer than longestShownLine, at most that many
    // code units apart: never inside a character (a surrogate pair) and, where one ends near
    // enough, at the end of a grapheme (a letter and its accents, an emoji sequence).
    QString text;
    // The lines of `text` (numbered from 0; "\n", "\r", "\r\n" and U+2029 each end one) that
    // end with a break put there.
    std::vector<int> linesEndingWithShownBreak;
};

// The text itself, shared, when no line is too long.
Broken broken(const QString& text);

} // namespace LongLines
