#include "documents/journal_lock.h"

#include "documents/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

JournalLock::JournalLock(QString path) : m_path(std::move(path)) {}

JournalLock::~JournalLock() {
    release(); // the lock goes with the descriptor; the file stays for the next start
}

QString JournalLock::defaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/vek-rovuzu/verrou");
}

void JournalLock::release() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool JournalLock::stillInPlace() const {
    return m_fd >= 0 && PrivateFiles::stillNamed(m_fd, QFile::encodeName(m_path));
}

namespace {

// Renames what stands at path beside it ("verrou.écarté-…"), never over anything: it is kept,
// only out of the way. 0, else the error.
int moveAside(const QByteArray& path) {
    for (int n = 0; n < 100; ++n) {
        const QByteArray target =
            path + QByteArray(".écarté-") + QByteArray::number(::getpid()) + '-' +
            QByteArray::number(n);
        if (::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, target.constData(),
                        RENAME_NOREPLACE) == 0)
            return 0;
        if (errno == EINVAL) { // a file system without the flag
            struct stat taken {};
            if (::lstat(target.constData(), &taken) == 0)
                continue;
            if (::rename(path.constData(), target.constData()) == 0)
                return 0;
        }
        if (errno == ENOENT)
            return 0; // gone meanwhile: out of the way all the same
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

} // namespace

JournalLock::State JournalLock::take() {
    if (stillInPlace())
        return State::Held;
    release();
    m_error = 0;
    const QByteArray path = QFile::encodeName(m_path);
    QByteArray where;
    if (const int error = PrivateFiles::makePrivateFolder(
            QFile::encodeName(QFileInfo(m_path).absolutePath()), &where)) {
        m_error = error;
        return State::Unavailable;
    }
    // Whatever stands at the name and cannot be this user's lock (a folder, a socket, a FIFO,
    // a link, a device, a file of another user or one this user may not open) is moved aside
    // and a lock of the program's own made: a lock that cannot be taken must never leave two
    // programs sharing one journal.
    const auto setAside = [this, &path] {
        if (const int error = moveAside(path)) {
            m_error = error;
            return false;
        }
        return true;
    };
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Never through a link, and a FIFO must not hang the start.
        const int fd =
            ::open(path.constData(),
                   O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0) {
            const int openError = errno;
            struct stat info {};
            if (::lstat(path.constData(), &info) != 0) {
                if (errno == ENOENT)
                    continue; // removed meanwhile
                m_error = openError;
                return State::Unavailable;
            }
            if (openError == EROFS || openError == ENOSPC || openError == EDQUOT ||
                openError == EMFILE || openError == ENFILE || openError == ENOMEM) {
                m_error = openError; // nothing in the way: the system cannot make it
                return State::Unavailable;
            }
            if (!setAside())
                return State::Unavailable;
            continue;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            m_error = errno;
            ::close(fd);
            return State::Unavailable;
        }
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            ::close(fd);
            if (!setAside())
                return State::Unavailable;
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int lockError = errno;
            ::close(fd);
            if (lockError == EWOULDBLOCK)
                return State::HeldByAnother;
            if (lockError == EINTR)
                continue;
            m_error = lockError;
            return State::Unavailable;
        }
        // The file may have been removed or replaced between the open and the lock (by its
        // previous owner putting a fresh one in place): a lock on a file without that name
        // protects nothing.
        if (!PrivateFiles::stillNamed(fd, path)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        return State::Held;
    }
    m_error = EAGAIN;
    return State::Unavailable;
}
