#pragma once

#include <QByteArray>

// The file steps of the program's own private files (the recovery journal and its lock): a
// folder only the user reads, files never written through a link, a FIFO or a device.
namespace PrivateFiles {

// Makes folder and any missing parent. A folder made here is private (0700) whatever the
// umask; folders that were already there are left as they are. Returns 0, else the error,
// with *where the path it concerns.
int makePrivateFolder(const QByteArray& folder, QByteArray* where);

// Opens path for writing as an empty private regular file. Whatever else stands there (a
// symbolic link, a FIFO, a socket, a device, a second name of another file) is not ours to
// write through: the entry itself is removed and a fresh file made. A folder there is an
// error. Returns the descriptor, else -1 with *error set.
int openFreshRegularFile(const QByteArray& path, int* error);

// Writes bytes whole to fd, in one write() unless the system takes less: 0, else the error.
int writeAll(int fd, const QByteArray& bytes);

// True when path names the file open as fd (same device and inode) and that file still has a
// name: false once it, or a folder above it, was removed, renamed or replaced.
bool stillNamed(int fd, const QByteArray& path);

} // namespace PrivateFiles
