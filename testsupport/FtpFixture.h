#pragma once

#include <QString>
#include <QStringList>

namespace sauvnet {

struct RunState;

// What a failure box says of the fixture's refusal of a wrong password.
inline const QString kLoginRefusedCause =
    QStringLiteral("Le serveur a refusé le nom d'utilisateur ou le mot de passe.\r\n"
                   "Réponse du serveur : 530 Authentication failed.");

// One isolated account on the test FTP server (scripts/ftp_server.py), started by CTest
// in the build's ftp-fixture folder (SAUVNET_FTP_FIXTURE overrides it). The user name
// "<kind>-<tag>" picks the server's behaviour: rw, ro, slow (16 KB/s), drip (a few bytes a
// second), norename, nomlsd, dos, sub, idle (control connection closed after 1 s without a
// command), drop<N> (data connection cut after N bytes), nomdtm, nosize. Each test gets its
// own tag, hence its own folders, wiped and laid out afresh (BilvaronBAK with AGA00 and the
// ten AGA folders) so that a test can place files first.
struct FtpFixture {
    // The tag defaults to the running test's name (unique across the test executables).
    static FtpFixture forTest(const QString& kind, const QString& tag = QString());

    QString server; // "127.0.0.1:<port>"
    // The same accounts with explicit TLS offered (self-signed certificate), and behind a
    // second certificate: a server whose certificate changed.
    QString tlsServer;
    QString otherCertificateServer;
    QString user;
    QString password;
    QString root;     // local folder of the account's FTP root "/"
    QString home;     // local folder of the login directory (BilvaronBAK lies in it)
    QString loginDir; // "" for the root, "/home/user" for kind "sub"
    QString loginLog; // the server's record of this account's logins

    bool valid() const { return !server.isEmpty(); }
    // Local folder of BilvaronBAK/<aga>.
    QString agaFolder(const QString& aga) const;
    void apply(RunState& state) const;
    // How each login of this account sent its password, in order: "tls" or "clear".
    QStringList logins() const;
};

} // namespace sauvnet
