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
// The first field holding one, or null.
const ServerField* FieldWithLineBreak(const ServerSettings& settings);

inline constexpr int kServerSettingsSize = 256;
inline constexpr int kServerFieldWidth = 30;
inline constexpr char kServerSettingsKey[] = "ReserveNuageDouble";

// Deciphers a record; a short one reads as padded with spaces.
ServerSettings DecodeServerSettings(const QByteArray& enciphered);
// Enciphers a record; nullopt when a value is longer than 30 characters.
std::optional<QByteArray> EncodeServerSettings(const ServerSettings& settings);
// nullopt when the file is missing, unreadable or not a regular file.
std::optional<ServerSettings> LoadServerSettings(const QString& path);
// Reads the program folder's settings file into the run (server, account, archive key)
// with the connection's security settings from Sauvnet.ini. "" when read; else what every
// program tells before it ends: kNoServerSettingsText when there is none, or which field
// holds a line break (the run then keeps none of the file's values).
QString ReadServerSettings(RunState& state);
inline const QString kNoServerSettingsText = QStringLiteral("Fichier de configuration absent !");
QString LineBreakInSettingsText(const ServerField& field);

} // namespace sauvnet
