/*
 * Reads and writes the TLS keys of the [Serveur] section through ReadIni and WriteIni, and renders
 * them for command-line tools. Saving an empty key clears the key, its server and the verified
 * server together. ForgetTrustedKey does exactly that, then reads the file back to check the
 * result.
 */
#include "core/TlsSettings.h"

#include "core/IniFile.h"

namespace sauvnet {

namespace {

const QString kModeKey = QStringLiteral("TLS");
const QString kKeyKey = QStringLiteral("Empreinte");
const QString kKeyServerKey = QStringLiteral("EmpreinteServeur");
const QString kVerifiedServerKey = QStringLiteral("AutoriteServeur");

TlsMode parseMode(const QString& value)
{
    // Case and surrounding blanks are ignored: " AUTO " is Auto and "Non" is Off. Anything else,
    // "exige" or a misspelling, is Required.
    const QString v = value.trimmed().toLower();
    if (v.isEmpty() || v == QLatin1String("auto"))
        return TlsMode::Auto;
    if (v == QLatin1String("non"))
        return TlsMode::Off;
    return TlsMode::Required;
}

} // namespace

TlsSettings LoadTlsSettings(const QString& iniPath)
{
    TlsSettings settings;
    settings.mode = parseMode(ReadIni(iniPath, kServerSection, kModeKey));
    settings.keyServer = ReadIni(iniPath, kServerSection, kKeyServerKey).trimmed();
    // The key is held as bytes in the "sha256//<base64>" form, converted through Latin-1.
    settings.trustedKey = ReadIni(iniPath, kServerSection, kKeyKey).trimmed().toLatin1();
    settings.verifiedServer = ReadIni(iniPath, kServerSection, kVerifiedServerKey).trimmed();
    return settings;
}

void SaveTrustedKey(const QString& iniPath, const QString& server, const QByteArray& key)
{
    WriteIni(iniPath, kServerSection, kKeyKey, QString::fromLatin1(key));
    // With an empty key the server entry is written empty too; the WriteIni tests show that an
    // empty value removes the key.
    WriteIni(iniPath, kServerSection, kKeyServerKey, key.isEmpty() ? QString() : server);
    if (key.isEmpty())
        WriteIni(iniPath, kServerSection, kVerifiedServerKey, QString());
}

bool ForgetTrustedKey(const QString& iniPath)
{
    SaveTrustedKey(iniPath, QString(), {});
    // SaveTrustedKey reports nothing, so success is judged by what the file now holds.
    const TlsSettings left = LoadTlsSettings(iniPath);
    return left.trustedKey.isEmpty() && left.verifiedServer.isEmpty();
}

void SaveVerifiedServer(const QString& iniPath, const QString& server)
{
    WriteIni(iniPath, kServerSection, kVerifiedServerKey, server);
}

QString TlsSettingsText(const TlsSettings& settings)
{
    const QString mode = settings.mode == TlsMode::Auto       ? QStringLiteral("auto")
                         : settings.mode == TlsMode::Required ? QStringLiteral("exige")
                                                              : QStringLiteral("non");
    QString text = QStringLiteral("TLS=%1\n").arg(mode);
    // The authority line appears only when a verified server is recorded.
    if (!settings.verifiedServer.isEmpty())
        text += QStringLiteral("AutoriteServeur=%1\n").arg(settings.verifiedServer);
    if (settings.trustedKey.isEmpty())
        return text + QStringLiteral("Aucune empreinte enregistrée.\n");
    return text
           + QStringLiteral("Empreinte=%1\nEmpreinteServeur=%2\n")
                 .arg(QString::fromLatin1(settings.trustedKey), settings.keyServer);
}

} // namespace sauvnet
