#include "core/error_reasons.h"

#include <cerrno>
#include <cstring>

namespace ErrorReasons {

QString describe(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("le disque est plein");
    case EDQUOT:
        return QStringLiteral("le quota d'espace disque est atteint");
    case EFBIG:
        return QStringLiteral("le fichier a atteint la taille permise");
    case EACCES:
    case EPERM:
        return QStringLiteral("l'accès est refusé");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case EISDIR:
        return QStringLiteral("un dossier porte ce nom");
    case EEXIST:
        return QStringLiteral("un fichier porte ce nom");
    case ENOENT:
        return QStringLiteral("le fichier ou le dossier n'existe pas");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EIO:
        return QStringLiteral("erreur d'entrée-sortie sur le disque");
    case ENAMETOOLONG:
        return QStringLiteral("le nom est trop long");
    case ELOOP:
        return QStringLiteral("trop de liens symboliques dans le chemin");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers sont ouverts");
    default: {
        // strerror_r (GNU form) rather than strerror: a reason may be asked for off the
        // user-interface thread.
        char buffer[256];
        const char* text = ::strerror_r(error, buffer, sizeof buffer);
        return QStringLiteral("erreur du système n° %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(text));
    }
    }
}

} // namespace ErrorReasons
