#include "core/ServerSettings.h"

#include "core/Cipher.h"
#include "core/Codec.h"
#include "core/Paths.h"
#include "core/RegularFile.h"
#include "core/RunState.h"
#include "core/TextRules.h"

#include <array>

namespace sauvnet {

namespace {

// 0-based start of each field in the plain record; every field is 30 wide.
constexpr int kServerAt = 10;
constexpr int kUserAt = 40;
constexpr int kPasswordAt = 70;
constexpr int kZipKeyAt = 130;

QByteArray applyCipher(const QByteArray& text)
{
    Cipher cipher;
    cipher.setKeyString(kServerSettingsKey);
    cipher.setText(text);
    cipher.doXor();
    return cipher.text();
}

QString field(const QByteArray& plain, int at)
{
    return TrimSpaces(FromAnsi(QByteArrayView(plain).sliced(at, kServerFieldWidth)));
}

} // namespace

ServerSettings DecodeServerSettings(const QByteArray& enciphered)
{
    // Missing bytes count as plain spaces, so a short file still gives its leading fields.
    QByteArray plain = applyCipher(enciphered.left(kServerSettingsSize));
    plain.append(kServerSettingsSize - plain.size(), ' ');
    return {field(plain, kServerAt), field(plain, kUserAt), field(plain, kPasswordAt), field(plain, kZipKeyAt)};
}

bool HasLineBreak(const QString& value)
{
    return value.contains(u'\r') || value.contains(u'\n') || value.contains(QChar(0));
}

const ServerField* FieldWithLineBreak(const ServerSettings& settings)
{
    for (const ServerField& field : kServerFields)
        if (HasLineBreak(settings.*field.value))
            return &field;
    return nullptr;
}

QString LineBreakInSettingsText(const ServerField& field)
{
    return QStringLiteral("Fichier de configuration invalide : le champ « %1 » contient un retour chariot, un saut de "
                          "ligne ou un caractère nul.")
        .arg(QString::fromUtf8(field.name));
}

std::optional<QByteArray> EncodeServerSettings(const ServerSettings& settings)
{
    const std::array<std::pair<const QString*, int>, 4> fields = {{
        {&settings.server, kServerAt},
        {&settings.user, kUserAt},
        {&settings.password, kPasswordAt},
        {&settings.zipKey, kZipKeyAt},
    }};
    QByteArray plain(kServerSettingsSize, ' ');
    for (const auto& [value, at] : fields) {
        if (value->size() > kServerFieldWidth)
            return std::nullopt;
        const QByteArray bytes = ToAnsi(*value);
        plain.replace(at, bytes.size(), bytes);
    }
    return applyCipher(plain);
}

std::optional<ServerSettings> LoadServerSettings(const QString& path)
{
    if (!FileExists(path))
        return std::nullopt;
    // The record is the first 256 bytes; whatever follows is not read.
    const FileRead file = ReadRegularFile(path, kServerSettingsSize);
    if (!file.ok() && file.status != FileReadStatus::TooLarge)
        return std::nullopt;
    return DecodeServerSettings(file.bytes);
}

QString ReadServerSettings(RunState& state)
{
    const auto settings = LoadServerSettings(state.files().serverSettings());
    if (!settings)
        return kNoServerSettingsText;
    if (const ServerField* field = FieldWithLineBreak(*settings))
        return LineBreakInSettingsText(*field);
    state.FtpServer = settings->server;
    state.FtpUser = settings->user;
    state.FtpPassword = settings->password;
    state.ZipKey = settings->zipKey;
    state.tls = LoadTlsSettings(state.files().settings());
    return {};
}

} // namespace sauvnet
