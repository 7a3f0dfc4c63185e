#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace sauvnet {

struct RunState;

struct ServerSettings {
    QString server; // host or host:port
    QString user;
    QString password;
    QString zipKey;
};

// The four fields as the tools name them: the option that gives each, its French name.
struct ServerField {
    QString ServerSettings::*value;
    const char* option;
    const char* name;
};
inline constexpr std::array<ServerField, 4> kServerFields = {{
    {&ServerSettings::server, "--server", "serveur"},
    {&ServerSettings::user, "--user", "utilisateur"},
    {&ServerSettings::password, "--password", "mot de passe"},
    {&ServerSettings::zipKey, "--zipkey", "clé des archives"},
}};

// CR, LF or NUL in a value would end the FTP command that carries it and start another.
bool HasLineBreak(const QString& value);

inline constexpr int kServerSettingsSize = 256;
inline constexpr int kServerFieldWidth = 30;
inline constexpr char kServerSettingsKey[] = "ReserveNuageDouble";

// The values of a record such as `sauvnet-cfg write` makes: exactly 256 bytes whose four
// fields decipher to text. Anything else is nullopt, and `damage` (when given) says what
// it is instead; a missing byte is never made up, so a cut key is no key at all.
std::optional<ServerSettings> DecodeServerSettings(const QByteArray& enciphered, QString* damage = nullptr);
// Enciphers a record; nullopt when a value is longer than 30 characters.
std::optional<QByteArray> EncodeServerSettings(const ServerSettings& settings);

// A settings file as read.
struct ServerSettingsRead {
    enum class Status { Read, Absent, Unreadable, Damaged };
    Status status = Status::Absent;
    ServerSettings settings; // when Read
    QString damage;          // when Damaged or Unreadable: what every program tells before it ends
};
// Absent when there is no file; Unreadable when it cannot be read or is no regular file.
ServerSettingsRead LoadServerSettings(const QString& path);
// Reads the program folder's settings file into the run (server, account, archive key)
// with the connection's security settings from Sauvnet.ini. "" when read; else what every
// program tells before it ends: kNoServerSettingsText when there is none, or why the file
// cannot be read or is damaged (the run then keeps none of its values).
QString ReadServerSettings(RunState& state);
inline const QString kNoServerSettingsText = QStringLiteral("Fichier de configuration absent !");

} // namespace sauvnet
