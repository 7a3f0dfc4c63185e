/*
 * Checks that server settings will read back exactly as given, then writes them enciphered to
 * Sauvnet.cfg through WriteFileDurably.
 */
#include "core/ServerSettingsFile.h"

#include "core/Codec.h"
#include "core/DurableFile.h"
#include "core/TextRules.h"

#include <QFileInfo>

namespace sauvnet {

namespace {

// The checks run in this order, so the first failing rule names the problem.
QString valueProblem(const QString& option, const QString& value)
{
    if (HasLineBreak(value))
        return QStringLiteral("la valeur de %1 contient un retour chariot, un saut de ligne ou un caractère nul")
            .arg(option);
    // Read back, such a value would make the file count as damaged.
    if (HasControlCharacter(value))
        return QStringLiteral("la valeur de %1 contient un caractère de contrôle").arg(option);
    if (value.size() > kServerFieldWidth)
        return QStringLiteral("valeur de %1 trop longue (%2 caractères, %3 au plus)")
            .arg(option)
            .arg(value.size())
            .arg(kServerFieldWidth);
    // A character that Windows-1252 cannot hold would not survive the round trip through ToAnsi
    // and then FromAnsi.
    if (FromAnsi(ToAnsi(value)) != value)
        return QStringLiteral("la valeur de %1 contient un caractère hors Windows-1252").arg(option);
    // Decoding trims spaces from each field, so a value such as " abc" would come back as "abc".
    if (value.startsWith(u' ') || value.endsWith(u' '))
        return QStringLiteral("la valeur de %1 commence ou finit par une espace, perdue à la lecture").arg(option);
    return {};
}

} // namespace

QString ServerSettingsProblem(const ServerSettings& settings)
{
    // Fields are checked in the order kServerFields lists them: server, user, password, zip key.
    for (const ServerField& field : kServerFields)
        if (QString problem = valueProblem(QLatin1String(field.option), settings.*field.value); !problem.isEmpty())
            return problem;
    return {};
}

bool WriteServerSettings(const QString& path, const ServerSettings& settings, QFileDevice::Permissions mode)
{
    const auto record = EncodeServerSettings(settings);
    // EncodeServerSettings rejects only values over 30 characters; the other rules belong to
    // ServerSettingsProblem.
    if (!record)
        return false;
    // Replacing a file keeps its mode; a new one would otherwise get the umask's.
    return WriteFileDurably(path, *record, QFileInfo::exists(path) ? std::nullopt : std::optional(mode));
}

} // namespace sauvnet
