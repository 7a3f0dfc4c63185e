/*
 * Turns an errno value into a short French phrase; a code not listed gets a generic text naming
 * its number and the system's own message.
 */
#include "core/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace sauvnet {

QString SystemErrorText(int error)
{
    // Checked first, so ENOSPC, EDQUOT and EFBIG all read as lack of disk space.
    if (IsNoRoomError(error))
        return QStringLiteral("espace disque insuffisant");
    switch (error) {
    case EACCES:
    case EPERM: return QStringLiteral("permission refusée");
    case EROFS: return QStringLiteral("le disque est en lecture seule");
    case EIO: return QStringLiteral("erreur d'entrée-sortie du disque");
    case ENOENT: return QStringLiteral("fichier ou dossier introuvable");
    case EISDIR: return QStringLiteral("un dossier porte ce nom");
    case ENOTDIR: return QStringLiteral("une partie du chemin n'est pas un dossier");
    case ENAMETOOLONG: return QStringLiteral("nom trop long");
    case EMFILE:
    case ENFILE: return QStringLiteral("trop de fichiers ouverts");
    case ELOOP: return QStringLiteral("trop de liens symboliques");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("fichier occupé");
    default: break;
    }
    // Example: a code not listed shows as its number, followed by strerror's text in parentheses.
    return QStringLiteral("erreur système %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
}

bool IsNoRoomError(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

} // namespace sauvnet
