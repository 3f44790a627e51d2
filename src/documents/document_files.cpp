#include "documents/document_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

std::variant<QByteArray, ReadFailure> readWhole(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir())
        return ReadFailure{QStringLiteral("c'est un dossier")};
    if (!file.open(QIODevice::ReadOnly))
        return ReadFailure{file.errorString()};
    if (file.size() > largestDocumentBytes)
        return ReadFailure{QStringLiteral("le document est trop volumineux")};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadFailure{file.errorString()};
    return bytes;
}

} // namespace DocumentFiles
