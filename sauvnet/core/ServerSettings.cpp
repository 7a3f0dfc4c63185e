/*
 * Converts between the enciphered 256-byte Sauvnet.cfg record and ServerSettings, and loads that
 * record into the run. The record is XORed by Cipher with kServerSettingsKey, and its four 30-wide
 * fields sit at fixed offsets, padded with spaces. LoadServerSettings reads the file through
 * ReadRegularFile and DecodeServerSettings, turning each failure into a French message.
 * ReadServerSettings then copies the values into RunState, together with the TLS and rate-cap
 * settings from Sauvnet.ini.
 */
#include "core/ServerSettings.h"

#include "core/Cipher.h"
#include "core/Codec.h"
#include "core/RateCap.h"
#include "core/RegularFile.h"
#include "core/RunState.h"
#include "core/SystemErrorText.h"
#include "core/TextRules.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sauvnet {

namespace {

// 0-based start of each field of kServerFields in the plain record; every field is 30 wide.
constexpr std::array<int, 4> kFieldAt = {10, 40, 70, 130};

QByteArray applyCipher(const QByteArray& text)
{
    Cipher cipher;
    cipher.setKeyString(kServerSettingsKey);
    cipher.setText(text);
    cipher.doXor();
    return cipher.text();
}

QString sizeDamage(qsizetype size)
{
    // Example: a 255-byte file gives "il ne fait que 255 octets au lieu de 256"; only sizes other
    // than 256 reach here.
    if (size == 0)
        return QStringLiteral("il est vide");
    if (size < kServerSettingsSize)
        return QStringLiteral("il ne fait que %1 octets au lieu de %2").arg(size).arg(kServerSettingsSize);
    return QStringLiteral("il fait plus de %1 octets").arg(kServerSettingsSize);
}

QString fieldDamage(const ServerField& field)
{
    return QStringLiteral("le champ « %1 » ne se déchiffre pas en texte").arg(QString::fromUtf8(field.name));
}

QString damagedFileText(const QString& path, const QString& damage)
{
    return QStringLiteral("Le fichier Sauvnet.cfg est endommagé : %1.\n\nFichier : %2\n\nAucune connexion n'est "
                          "faite avec ce fichier : il doit être réécrit avec sauvnet-cfg write (ou sauvnet-cli "
                          "installer --remplacer), ou remplacé par celui de l'installation.")
        .arg(damage, path);
}

// Why a file that is there could not be read: asked again of the system.
QString unreadableCause(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("ce n'est pas un fichier ordinaire");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // When the file opens now, the earlier failure came from reading it, and it is reported as an
    // input-output error.
    const int error = fd < 0 ? errno : EIO;
    if (fd >= 0)
        ::close(fd);
    return SystemErrorText(error);
}

QString unreadableFileText(const QString& path)
{
    return QStringLiteral("Le fichier Sauvnet.cfg n'a pas pu être lu : %1.\n\nFichier : %2\n\nAucune connexion n'est "
                          "faite sans lui : il doit être un fichier lisible par l'utilisateur qui lance Sauvnet.")
        .arg(unreadableCause(path), path);
}

} // namespace

bool HasLineBreak(const QString& value)
{
    return value.contains(u'\r') || value.contains(u'\n') || value.contains(QChar(0));
}

std::optional<ServerSettings> DecodeServerSettings(const QByteArray& enciphered, QString* damage)
{
    // Writes the reason only when the caller asked for it, and returns nullopt so each failure
    // ends the decode in one line.
    const auto refuse = [damage](const QString& why) {
        if (damage)
            *damage = why;
        return std::nullopt;
    };
    if (enciphered.size() != kServerSettingsSize)
        return refuse(sizeDamage(enciphered.size()));
    const QByteArray plain = applyCipher(enciphered);
    ServerSettings settings;
    for (std::size_t i = 0; i < kServerFields.size(); ++i) {
        // Each field is 30 bytes at its kFieldAt offset. A control character means the deciphered
        // bytes are not text, so the record counts as damaged; surrounding spaces are padding and
        // are trimmed.
        const QString text = FromAnsi(QByteArrayView(plain).sliced(kFieldAt[i], kServerFieldWidth));
        if (HasControlCharacter(text))
            return refuse(fieldDamage(kServerFields[i]));
        settings.*kServerFields[i].value = TrimSpaces(text);
    }
    return settings;
}

std::optional<QByteArray> EncodeServerSettings(const ServerSettings& settings)
{
    // Starts as 256 spaces, so short values and bytes outside any field are space-padded before
    // enciphering.
    QByteArray plain(kServerSettingsSize, ' ');
    for (std::size_t i = 0; i < kServerFields.size(); ++i) {
        const QString& value = settings.*kServerFields[i].value;
        if (value.size() > kServerFieldWidth)
            return std::nullopt;
        const QByteArray bytes = ToAnsi(value);
        plain.replace(kFieldAt[i], bytes.size(), bytes);
    }
    return applyCipher(plain);
}

ServerSettingsRead LoadServerSettings(const QString& path)
{
    using Status = ServerSettingsRead::Status;
    // One byte beyond the record tells a file that is too long.
    const FileRead file = ReadRegularFile(path, kServerSettingsSize + 1);
    if (file.status == FileReadStatus::Absent)
        return {};
    // TooLarge still goes on to decoding: its 257 bytes fail the size check and are reported as
    // damaged rather than unreadable.
    if (!file.ok() && file.status != FileReadStatus::TooLarge)
        return {Status::Unreadable, {}, unreadableFileText(path)};
    QString damage;
    const auto settings = DecodeServerSettings(file.bytes, &damage);
    if (!settings)
        return {Status::Damaged, {}, damagedFileText(path, damage)};
    return {Status::Read, *settings, {}};
}

QString ReadServerSettings(RunState& state)
{
    const ServerSettingsRead read = LoadServerSettings(state.files().serverSettings());
    // Any failure returns before RunState is touched, so the run keeps none of the file's values.
    if (read.status == ServerSettingsRead::Status::Damaged || read.status == ServerSettingsRead::Status::Unreadable)
        return read.damage;
    if (read.status != ServerSettingsRead::Status::Read)
        return kNoServerSettingsText;
    state.FtpServer = read.settings.server;
    state.FtpUser = read.settings.user;
    state.FtpPassword = read.settings.password;
    state.ZipKey = read.settings.zipKey;
    // Only after a good record are the TLS settings and rate cap read, and they come from
    // Sauvnet.ini, not from Sauvnet.cfg.
    state.tls = LoadTlsSettings(state.files().settings());
    state.rateCapKb = LoadRateCap(state.files().settings());
    return {};
}

} // namespace sauvnet
