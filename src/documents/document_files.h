#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

// Whole-file writes and reads of documents, with a French reason when they fail.
namespace DocumentFiles {

// Writes through a temporary file that replaces the document only once it is complete, so a
// failed save leaves the previous document whole. Returns the reason of a failure, or "".
QString writeWhole(const QString& path, const QByteArray& bytes);

struct ReadFailure {
    QString reason;
};
std::variant<QByteArray, ReadFailure> readWhole(const QString& path);

// Documents larger than this are refused rather than read into memory.
constexpr qint64 largestDocumentBytes = 512LL * 1024 * 1024;

} // namespace DocumentFiles
