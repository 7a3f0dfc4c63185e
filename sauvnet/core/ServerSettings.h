#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace sauvnet {

struct RunState;

struct ServerSettings {
    QString server; // host or host:port
    QString user;
    QString password;
    QString zipKey;
};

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
// with the connection's security settings from Sauvnet.ini;
// false when there is none, which every program reports as kNoServerSettingsText.
bool ReadServerSettings(RunState& state);
inline const QString kNoServerSettingsText = QStringLiteral("Fichier de configuration absent !");

} // namespace sauvnet
