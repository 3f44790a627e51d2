/*
 * Creates the private folder and file that the journal is kept in, writes bytes to an open
 * descriptor, and checks that a descriptor still matches its path. Errors travel as errno values,
 * with 0 for success, except that opening returns a descriptor or -1. The functions share no
 * state, and a descriptor handed out is the caller's to close.
 */
#include "documents/private_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

namespace {

// 0 when a folder stands at path (made with mode when missing, *created then set), else
// the error.
int makeFolder(const QByteArray& path, mode_t mode, bool* created = nullptr) {
    struct stat info {};
    if (::stat(path.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : EEXIST;
    if (::mkdir(path.constData(), mode) == 0) {
        if (created)
            *created = true;
        return 0;
    }
    // Saved at once, because the stat below may overwrite errno.
    const int error = errno;
    if (error == EEXIST && ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return 0; // made by someone else meanwhile
    return error;
}

} // namespace

int makePrivateFolder(const QByteArray& folder, QByteArray* where) {
    // Starts at 1 so that a leading slash gives no empty parent: "/a/b/c" makes "/a", then "/a/b",
    // and the whole path is left to the step after the loop. Parents get 0777 less the umask; only
    // the last folder is narrowed to 0700.
    for (qsizetype i = 1; i < folder.size(); ++i) {
        if (folder[i] != '/')
            continue;
        *where = folder.left(i);
        if (const int error = makeFolder(*where, 0777))
            return error;
    }
    *where = folder;
    bool created = false;
    if (const int error = makeFolder(folder, 0700, &created))
        return error;
    if (created) {
        // The umask may have taken bits off, even the owner's own.
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            ::fchmod(fd, 0700);
            ::close(fd);
        }
    }
    return 0;
}

int openFreshRegularFile(const QByteArray& path, int* error) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        // O_NONBLOCK: a FIFO without a reader must not hang the program.
        const int fd =
            ::open(path.constData(),
                   O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0) {
            struct stat info {};
            if (::fstat(fd, &info) != 0) {
                *error = errno;
                ::close(fd);
                return -1;
            }
            // The open has no O_TRUNC, so a file with a second name is turned away here with its
            // content untouched; emptying comes only after this test.
            if (S_ISREG(info.st_mode) && info.st_nlink <= 1) {
                const int flags = ::fcntl(fd, F_GETFL);
                if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
                    ::ftruncate(fd, 0) != 0) {
                    *error = errno;
                    ::close(fd);
                    return -1;
                }
                ::fchmod(fd, 0600); // an older run's file may be readable by others
                return fd;
            }
            ::close(fd);
        } else {
            const int openError = errno;
            struct stat info {};
            // lstat looks at the entry itself, not a link's target. For a regular file or a folder
            // the open error is final; a link or a FIFO goes on to be unlinked.
            if (::lstat(path.constData(), &info) != 0 || S_ISREG(info.st_mode) ||
                S_ISDIR(info.st_mode)) {
                *error = openError;
                return -1;
            }
        }
        // ENOENT means the entry has already gone, so the next attempt can create the file.
        if (::unlink(path.constData()) != 0 && errno != ENOENT) {
            *error = errno;
            return -1;
        }
    }
    *error = EAGAIN; // something keeps putting another entry there
    return -1;
}

int writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC; // nothing taken: no room left
        // After a short write, say 6 bytes of 10, the next round offers the remaining 4.
        data += n;
        left -= n;
    }
    return 0;
}

bool stillNamed(int fd, const QByteArray& path) {
    struct stat open {};
    struct stat named {};
    // The open descriptor keeps the inode from being reused, so equal device and inode numbers
    // mean the same file.
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::stat(path.constData(), &named) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

} // namespace PrivateFiles
