#include "documents/journal_lock.h"

#include "documents/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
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
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Never through a link, and a FIFO must not hang the start.
        const int fd =
            ::open(path.constData(),
                   O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0) {
            const int openError = errno;
            struct stat info {};
            if (openError != ELOOP || ::lstat(path.constData(), &info) != 0 ||
                S_ISDIR(info.st_mode) || ::unlink(path.constData()) != 0) {
                m_error = openError;
                return State::Unavailable;
            }
            continue; // a symbolic link stood there: replaced by a file of our own
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            if (::unlink(path.constData()) != 0 && errno != ENOENT) {
                m_error = errno;
                return State::Unavailable;
            }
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
