/*
 * Checks the launcher's fields before a transfer, and the file picked in the dialog. Each failure
 * becomes a Refusal that carries the message to show and the field to focus. CheckTransferFields
 * runs its checks in a fixed order and returns only the first failure. It shares the name and
 * existence checks on the Tampon path with CheckChosenTampon.
 */
#include "expedix/TransferChecks.h"

#include "core/Paths.h"
#include "core/RemoteNameRules.h"
#include "expedix/FieldRules.h"

namespace sauvnet {

namespace {
bool namedTampon(const QString& path, QChar separator)
{
    // Compares the part after the last separator in upper case, so "tampon.dat" passes. A bare
    // name with no separator gives an empty part and fails.
    return FileNamePart(path, separator).toUpper() == QLatin1String("TAMPON.DAT");
}

Refusal notTampon()
{
    return {QStringLiteral("Ce n'est pas un fichier Tampon.dat !"), ExpedixField::Tampon};
}

// Sauvnet would refuse them too, once started: said here, at the field.
std::optional<Refusal> remoteNameRefusal(const ExpedixFields& fields)
{
    // Only number and title are checked; the third argument is passed empty. The core names a
    // dossier field, which is mapped back: Number stays Number, and any other field becomes Title.
    const auto refusal = RemoteNamesRefusal(fields.number, fields.title, QString());
    if (!refusal)
        return std::nullopt;
    return Refusal{refusal->message,
                   refusal->field == DossierField::Number ? ExpedixField::Number : ExpedixField::Title};
}
} // namespace

QString ExpedixTitle()
{
    return QStringLiteral("Transfert du Fichier Tampon.dat");
}

std::optional<Refusal> CheckTransferFields(const ExpedixFields& fields, QChar separator)
{
    if (fields.number.isEmpty())
        return Refusal{QStringLiteral("Inscrivez un numéro de dossier !"), ExpedixField::Number};
    if (fields.title.isEmpty())
        return Refusal{QStringLiteral("Inscrivez un intitulé de dossier !"), ExpedixField::Title};
    if (auto refusal = remoteNameRefusal(fields))
        return refusal;
    if (fields.tampon.isEmpty())
        return Refusal{QStringLiteral("Inscrivez la localisation du fichier Tampon.dat !"), ExpedixField::Tampon};
    if (!namedTampon(fields.tampon, separator))
        return notTampon();
    // The name is tested before existence, so a missing file with a wrong name is reported as a
    // wrong name.
    if (!FileExists(fields.tampon))
        return Refusal{QStringLiteral("Impossible de trouver le fichier Tampon.dat !"), ExpedixField::Tampon};
    return std::nullopt;
}

std::optional<Refusal> CheckChosenTampon(const QString& path, QChar separator)
{
    // An empty path, as from a cancelled dialog, is accepted so the caller leaves the field as it
    // was.
    if (path.isEmpty())
        return std::nullopt;
    if (!namedTampon(path, separator))
        return notTampon();
    if (!FileExists(path))
        return Refusal{QStringLiteral("Ce fichier est introuvable !"), ExpedixField::Tampon};
    return std::nullopt;
}

} // namespace sauvnet
