#pragma once

#include <QString>

namespace sauvnet {

struct RunState;

// One isolated account on the test FTP server (scripts/ftp_server.py), started by CTest
// in the build's ftp-fixture folder (SAUVNET_FTP_FIXTURE overrides it). The user name
// "<kind>-<tag>" picks the server's behaviour: rw, ro, slow (16 KB/s), norename, nomlsd,
// dos, sub, idle (control connection closed after 1 s without a command), drop<N> (data
// connection cut after N bytes). Each test gets its own tag, hence its own folders, wiped
// and laid out afresh (BilvaronBAK with AGA00 and the ten AGA folders) so that a test can
// place files first.
struct FtpFixture {
    // The tag defaults to the running test's name (unique across the test executables).
    static FtpFixture forTest(const QString& kind, const QString& tag = QString());

    QString server; // "127.0.0.1:<port>"
    QString user;
    QString password;
    QString root;     // local folder of the account's FTP root "/"
    QString home;     // local folder of the login directory (BilvaronBAK lies in it)
    QString loginDir; // "" for the root, "/home/user" for kind "sub"

    bool valid() const { return !server.isEmpty(); }
    // Local folder of BilvaronBAK/<aga>.
    QString agaFolder(const QString& aga) const;
    void apply(RunState& state) const;
};

} // namespace sauvnet
