/*
 * Turns the preferences into length-prefixed records and back, and fits what was read to sensible
 * ranges and to the screen. Both directions go by position alone, so the order of the array in
 * write must match the indices in read. Reading has no failure result: missing or cut-off data
 * becomes empty or shortened texts. It checks no ranges either; replaceOutOfRangeValues does that
 * on the result, and placeInside handles the stored place, which has no range of its own.
 */
#include "core/preferences_file.h"

#include "core/numbers.h"

#include <QList>
#include <algorithm>

namespace PreferencesFile {

namespace {
constexpr qsizetype longestRecord = 255;

QString flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

QByteArray recordBytes(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= longestRecord)
        return bytes;
    // bytes[cut] is the first byte left out. With a two-byte character at 254 and 255, bytes[255]
    // is a continuation byte, so the cut moves to 254 and the whole character goes.
    qsizetype cut = longestRecord;
    // Back up over continuation bytes (10xxxxxx) to the start of the character that does
    // not fit whole.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

QByteArray write(const Preferences& p) {
    const QString records[recordCount] = {
        QString::number(p.left),    QString::number(p.top),
        QString::number(p.height),  QString::number(p.width),
        flag(p.askForAlertMessage), flag(p.showDifferences),
        flag(p.showHelpTags),       p.alertMessage,
        p.countdownSetting,         p.chronometreMode ? QStringLiteral("1") : QStringLiteral("2"),
        p.intermediateLabel,
    };
    QByteArray out;
    for (const QString& record : records) {
        const QByteArray bytes = recordBytes(record);
        // recordBytes keeps the size within one byte: "300" is written as the byte 3 and its three
        // digits, an empty text as a single 0.
        out += static_cast<char>(static_cast<unsigned char>(bytes.size()));
        out += bytes;
    }
    return out;
}

Preferences read(const QByteArray& bytes) {
    QList<QString> records;
    qsizetype at = 0;
    for (int i = 0; i < recordCount; ++i) {
        if (at >= bytes.size()) {
            // Filling up with empty texts keeps the fixed indices below valid for a short file.
            records << QString();
            continue;
        }
        const qsizetype length = static_cast<unsigned char>(bytes[at]);
        ++at;
        // A length of 10 with 4 bytes left takes those 4; the later records then read as empty.
        const qsizetype available = std::min(length, bytes.size() - at);
        records << QString::fromUtf8(bytes.mid(at, available));
        at += available;
    }
    Preferences p;
    p.left = Numbers::wholeNumberAtStart(records[0]);
    p.top = Numbers::wholeNumberAtStart(records[1]);
    p.height = Numbers::wholeNumberAtStart(records[2]);
    p.width = Numbers::wholeNumberAtStart(records[3]);
    p.askForAlertMessage = records[4] == u"1";
    p.showDifferences = records[5] == u"1";
    p.showHelpTags = records[6] == u"1";
    p.alertMessage = records[7];
    p.countdownSetting = records[8];
    p.chronometreMode = records[9] == u"1";
    p.intermediateLabel = records[10].isEmpty() ? QStringLiteral("Intermédiaire") : records[10];
    return p;
}

// A value past a limit goes to the default, not to the nearest limit: a height of 900 becomes 357.
// The setting is judged by its leading number but kept as text, so "60abc" stays as it is.
void replaceOutOfRangeValues(Preferences& p) {
    const qint32 setting = Numbers::wholeNumberAtStart(p.countdownSetting);
    if (setting < 5 || setting > 3596400)
        p.countdownSetting = QStringLiteral("300");
    if (p.height < 357 || p.height > 800)
        p.height = 357;
    if (p.width < 420 || p.width > 600)
        p.width = 520;
}

QRect placeInside(QPoint storedPlace, QSize storedSize, QRect available, QMargins aroundContent) {
    constexpr QSize smallestContent(420, 357);
    const int extraWidth = aroundContent.left() + aroundContent.right();
    const int extraHeight = aroundContent.top() + aroundContent.bottom();
    // The minimum is applied last, so it wins over a small area: 400 available without margins
    // still gives a width of 420.
    const QSize size(std::max(std::min(storedSize.width(), available.width() - extraWidth),
                              smallestContent.width()),
                     std::max(std::min(storedSize.height(), available.height() - extraHeight),
                              smallestContent.height()));
    // The last place, along one axis, where the window still ends inside the area; at the
    // area's start when the window is larger than the area.
    const auto inside = [](int stored, int start, int length, int windowLength) {
        // std::clamp needs last not to be below start, hence the max. With start 0, length 1920
        // and a window of 520, last is 1400, and a stored 1800 becomes 1400.
        const int last = std::max(start, start + length - windowLength);
        return std::clamp(stored, start, last);
    };
    const QPoint place(
        inside(storedPlace.x(), available.left(), available.width(), size.width() + extraWidth),
        inside(storedPlace.y(), available.top(), available.height(), size.height() + extraHeight));
    return QRect(place, size);
}

} // namespace PreferencesFile
