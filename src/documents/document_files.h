#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

// Whole-file writes and reads of documents, with a French reason when they fail.
namespace DocumentFiles {

// Documents larger than this are refused rather than read into memory.
constexpr qint64 largestDocumentBytes = 512LL * 1024 * 1024;

// Writes through a temporary file that replaces the document only once it is complete, so a
// failed save leaves the previous document whole. Returns the reason of a failure, or "".
QString writeWhole(const QString& path, const QByteArray& bytes);

// Writes like writeWhole, through a symbolic link that leads to a regular file, as an editor
// does, so that the link stays (dotfile managers make them). A link that leads anywhere else
// (a device, a FIFO, nowhere) counts as absent: it is replaced by the file.
QString writeWholeThroughLink(const QString& path, const QByteArray& bytes);

struct ReadFailure {
    QString reason;
};
// Reads a regular file whole (through symbolic links). A FIFO, a device or a folder is never
// opened for reading, so it can neither block the program nor feed it without end.
std::variant<QByteArray, ReadFailure> readWhole(const QString& path,
                                                qint64 largestBytes = largestDocumentBytes);


} // namespace DocumentFiles
