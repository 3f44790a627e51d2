#include "documents/document_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DocumentFiles {

QString writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered, so a short write (a full disk, a file-size limit) is seen here: Qt's write
    // buffer can report a partly written buffer as flushed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString reason = file.error() != QFileDevice::NoError
                                       ? file.errorString()
                                       : QStringLiteral("le disque est plein");
            file.cancelWriting();
            return reason;
        }
        written += n;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString writeWholeThroughLink(const QString& path, const QByteArray& bytes) {
    const QFileInfo entry(path);
    if (entry.isSymLink()) {
        struct stat target {};
        const QByteArray native = QFile::encodeName(path);
        if (::stat(native.constData(), &target) != 0 || !S_ISREG(target.st_mode))
            QFile::remove(path); // the link itself, never what it leads to
    }
    // QSaveFile writes to the file a link leads to, and keeps the link.
    return writeWhole(path, bytes);
}

std::variant<QByteArray, ReadFailure> readWhole(const QString& path, qint64 largestBytes) {
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO cannot wait for a writer; the type is checked on
    // what was opened, not on the name, so nothing can be swapped in between.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ReadFailure{QString::fromLocal8Bit(std::strerror(errno))};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return ReadFailure{folder ? QStringLiteral("c'est un dossier")
                                  : QStringLiteral("ce n'est pas un fichier ordinaire")};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ReadFailure{file.errorString()};
    }
    if (info.st_size > largestBytes)
        return ReadFailure{QStringLiteral("le document est trop volumineux")};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadFailure{file.errorString()};
    return bytes;
}

} // namespace DocumentFiles
