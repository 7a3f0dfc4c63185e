#pragma once

#include <QByteArray>
#include <QString>

namespace sauvnet {

// Why a request to the server failed, in the terms a user can act on.
enum class FtpFailure {
    None,
    UnknownHost,
    ConnectionRefused,
    TimedOut,
    TooSlow, // the data moved, but slower than the floor for a whole window
    LoginRefused,
    TlsUnavailable,     // the settings require TLS and the server does not offer it
    CertificateRefused, // no authority vouches for it, and it could not be trusted
    CertificateChanged, // not the one recorded for this server
    ServerFull,
    ServerBusy, // 421 at login: too many connections or users for now
    ConnectionCut,
    LocalFile,   // this computer could not read or write its side of the transfer
    SizeChanged, // the server's file ended cleanly, at another size than it had listed
    Cancelled,
    Other, // the server's own reply says the rest
};

struct FtpFailureReport {
    FtpFailure kind = FtpFailure::None;
    QString serverReply;     // the server's last reply line, as it sent it
    QByteArray trustedKey;   // for CertificateChanged: the recorded key...
    QByteArray presentedKey; // ...and the one shown now
};

FtpFailure ClassifyFtpFailure(int curlCode, long replyCode);
// The cause in plain French, one or a few sentences; empty for None.
QString FtpFailureText(const FtpFailureReport& report);

} // namespace sauvnet
