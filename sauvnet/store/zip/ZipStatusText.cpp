#include "ZipArchive.h"

QString ZipStatusText(ZipStatus status)
{
    switch (status) {
    case ZipStatus::Ok:
        return {};
    case ZipStatus::WrongPassword:
        return QStringLiteral("Le mot de passe de l'archive est incorrect.");
    case ZipStatus::CannotDecompress:
        return QStringLiteral("L'archive est illisible ou endommagée.");
    case ZipStatus::NoMatch:
        return QStringLiteral("Aucun fichier ne correspond à la sélection.");
    case ZipStatus::WriteFailed:
        return QStringLiteral("Impossible d'écrire les fichiers dans le dossier de destination.");
    }
    return {};
}

bool ZipStatusMarksFailure(ZipStatus status)
{
    return status != ZipStatus::Ok && status != ZipStatus::WrongPassword;
}
