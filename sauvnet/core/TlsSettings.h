#pragma once

#include <QByteArray>
#include <QString>

namespace sauvnet {

// How the FTP connection is secured, from the [Serveur] section of Sauvnet.ini:
//   TLS=auto   (the default) explicit TLS whenever the server offers it, clear otherwise
//   TLS=exige  a server without TLS is refused
//   TLS=non    never tried
//   Empreinte=sha256//...     public key of a certificate that no authority vouches for,
//   EmpreinteServeur=host:port  trusted on its first use with that server
//   AutoriteServeur=host:port   a server whose certificate an authority vouched for: from
//                               then on it needs TLS and such a certificate
enum class TlsMode { Auto, Required, Off };

struct TlsSettings {
    TlsMode mode = TlsMode::Auto;
    QString keyServer;      // the server the recorded key belongs to
    QByteArray trustedKey;  // "sha256//<base64>"; empty when none is recorded
    QString verifiedServer; // the server last seen with a certificate an authority vouched for

    // The key recorded for this server; empty when none is, or it belongs to another.
    QByteArray keyFor(const QString& server) const { return server == keyServer ? trustedKey : QByteArray(); }
};

inline const QString kServerSection = QStringLiteral("Serveur");

// An unknown TLS value reads as "exige": a misspelt setting never weakens the connection.
TlsSettings LoadTlsSettings(const QString& iniPath);
// Records the key trusted for server; an empty key forgets the recorded one, and the
// server seen with an authority's certificate.
void SaveTrustedKey(const QString& iniPath, const QString& server, const QByteArray& key);
// Forgets the recorded key and authority, so that the next connection records the
// server's; false when the file could not be written.
bool ForgetTrustedKey(const QString& iniPath);
// Records that server showed a certificate an authority vouches for.
void SaveVerifiedServer(const QString& iniPath, const QString& server);

// The settings as the command-line tools show them: "TLS=...", then the recorded key and
// its server, or a line saying that none is recorded. LF line ends.
QString TlsSettingsText(const TlsSettings& settings);
inline const QString kKeyForgottenText =
    QStringLiteral("Empreinte oubliée : la prochaine connexion chiffrée enregistrera celle du serveur.");

} // namespace sauvnet
