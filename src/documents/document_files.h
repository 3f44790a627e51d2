#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

// Whole-file writes and reads of documents, with a French reason when they fail.
namespace DocumentFiles {

// Documents larger than this are refused rather than read into memory.
constexpr qint64 largestDocumentBytes = 512LL * 1024 * 1024;

// Writes through a temporary file in the same folder that replaces the document only once it
// is complete and synced, so a failed save leaves the previous document whole; a replaced
// document keeps its permissions. The temporary file is the user's alone (0600) until it is
// complete; one left by a save cut short (kill -9) is removed by the next save in that folder.
// Symbolic links are followed as the system's protected_symlinks rule would: in a sticky
// folder that everyone may write, only a link of the user's own or of the folder's owner. A
// link to a regular file keeps leading to it, a dangling link leads to the file it names,
// which is made. Only a regular file is ever replaced: a folder, FIFO, device or socket
// (directly or through links) is refused and left as it was. Returns the reason of a failure,
// in French, or "".
QString writeWhole(const QString& path, const QByteArray& bytes);

// Writes like writeWhole, through a symbolic link that leads to a regular file, as an editor
// does, so that the link stays (dotfile managers make them). A link that leads anywhere else
// (a device, a FIFO, nowhere) counts as absent: the link itself is replaced by the file, never
// what it leads to. A FIFO, device or socket standing at path itself is replaced too: the name
// is the program's own.
QString writeWholeThroughLink(const QString& path, const QByteArray& bytes);

struct ReadFailure {
    QString reason;
};
// Reads a regular file whole (through symbolic links). A FIFO, a device or a folder is never
// read, so it can neither block the program nor feed it without end. The reason of a failure
// is in French.
std::variant<QByteArray, ReadFailure> readWhole(const QString& path,
                                                qint64 largestBytes = largestDocumentBytes);

} // namespace DocumentFiles
