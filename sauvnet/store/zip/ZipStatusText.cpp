/*
 * Turns each ZipStatus into the French message shown to the user, with an empty string for Ok.
 * ZipStatusMarksFailure counts every status except Ok and WrongPassword as a failure.
 */
#include "store/zip/ZipArchive.h"

namespace sauvnet {

QString ZipStatusText(ZipStatus status)
{
    switch (status) {
    case ZipStatus::Ok: return {};
    case ZipStatus::WrongPassword: return QStringLiteral("Le mot de passe de l'archive est incorrect.");
    case ZipStatus::CannotDecompress: return QStringLiteral("L'archive est illisible ou endommagée.");
    case ZipStatus::NoMatch: return QStringLiteral("Aucun fichier ne correspond à la sélection.");
    case ZipStatus::WriteFailed:
        return QStringLiteral("Impossible d'écrire les fichiers dans le dossier de destination.");
    case ZipStatus::Unprotected:
        return QStringLiteral("L'archive n'est pas protégée par le mot de passe attendu : elle est refusée.");
    case ZipStatus::DiskFull: return QStringLiteral("Espace disque insuffisant dans le dossier de destination.");
    case ZipStatus::Cancelled: return QStringLiteral("Opération annulée.");
    case ZipStatus::ReadFailed: return QStringLiteral("Des fichiers à compresser n'ont pas pu être lus.");
    case ZipStatus::UnsafeNames: return QStringLiteral("Des fichiers ne pourraient pas être restaurés sous leur nom.");
    }
    // A value outside the enum's cases also gives an empty message.
    return {};
}

bool ZipStatusMarksFailure(ZipStatus status)
{
    // A wrong password is reported, but not counted as a failure.
    return status != ZipStatus::Ok && status != ZipStatus::WrongPassword;
}

} // namespace sauvnet
