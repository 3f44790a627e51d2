#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

// The preferences file: 11 length-prefixed records (one length byte, then that many bytes of
// UTF-8 text), no header, no separators. A record's position is its meaning.
namespace PreferencesFile {

inline const QString fileName = QStringLiteral("Pref Vek Rovuzu");
constexpr int recordCount = 11;

struct Preferences {
    qint32 left = 0;                 // 1
    qint32 top = 0;                  // 2
    qint32 height = 0;               // 3
    qint32 width = 0;                // 4
    bool askForAlertMessage = false; // 5
    bool showDifferences = false;    // 6
    bool showHelpTags = false;       // 7
    QString alertMessage;            // 8
    QString countdownSetting;        // 9, decimal digits as the hidden label holds them
    bool chronometreMode = false;    // 10: "1" Chronomètre, anything else Timer
    QString intermediateLabel;       // 11: an empty record reads as "Intermédiaire"
};

// A text longer than 255 bytes is cut at a character boundary: a length byte cannot hold
// more, and a wrapped one would shift every record after it.
QByteArray write(const Preferences& preferences);

// Numbers that are not numbers read as 0, flags other than "1" as false, a mode other than
// "1" as Timer; a record past the end of a short file reads as empty.
Preferences read(const QByteArray& bytes);

// Records read by the rules above but whose values make no sense fall back to their
// first-run values: a countdown setting outside 5 s to 999 h (300), a height outside
// 357 to 800 (357), a width outside 420 to 600 (520).
void replaceOutOfRangeValues(Preferences& preferences);

// Where the window goes, and at what size, inside the screen's available area (the screen
// less its panels), so that every control can be reached: the content size is cut to what
// the area leaves once `aroundContent` (the menu bar above the content, a frame when known)
// is added, though never below the window's smallest content size, then the window is moved
// in from any edge it would cross; a window larger than the area keeps its top-left corner
// on the area's. Size and place are those of the content area, the place being the frame's
// top-left corner, as the preferences keep them.
QRect placeInside(QPoint storedPlace, QSize storedSize, QRect available,
                  QMargins aroundContent = QMargins());

// The UTF-8 bytes of a text, cut to at most 255 bytes without splitting a character.
QByteArray recordBytes(const QString& text);

} // namespace PreferencesFile
