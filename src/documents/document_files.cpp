#include "documents/document_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DocumentFiles {

QString writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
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
