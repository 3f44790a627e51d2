#pragma once

#include <QByteArray>
#include <QPoint>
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

// Where the window goes on a screen of this size so that at least its menu bar can be
// reached: a place beyond the right or bottom edge (or too close to it to reach) moves both
// coordinates 200 pixels in from those edges; a negative coordinate becomes 0.
QPoint reachablePlace(QPoint stored, QSize screen);

// The UTF-8 bytes of a text, cut to at most 255 bytes without splitting a character.
QByteArray recordBytes(const QString& text);

} // namespace PreferencesFile
