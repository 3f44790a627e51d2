#include "core/error_reasons.h"

#include <cerrno>

namespace ErrorReasons {

QString describe(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("le disque est plein");
    case EDQUOT:
        return QStringLiteral("le quota d'espace disque est atteint");
    case EFBIG:
        return QStringLiteral("le fichier dépasse la taille permise");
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
    default:
        // Not the system's own text, which is in the process locale's language (English
        // under LANG=C): a French general reason, with the number that names the error.
        return QStringLiteral("erreur du système n° %1").arg(error);
    }
}

} // namespace ErrorReasons
