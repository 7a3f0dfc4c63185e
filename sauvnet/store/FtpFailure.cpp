/*
 * Maps libcurl result codes and FTP reply codes to FtpFailure, and turns a report into French text
 * for the user. ClassifyFtpFailure checks the libcurl code first and uses the reply code only for
 * codes it does not name. FtpFailureText picks the sentence for the kind, capitalises it and
 * appends the server's reply.
 */
#include "store/FtpFailure.h"

#include <curl/curl.h>

namespace sauvnet {

namespace {

FtpFailure fromReply(long replyCode)
{
    // Reached only for libcurl codes that ClassifyFtpFailure does not name. 530 is a refused
    // login, and 452 and 552 mean the server is full; any other reply, including 0, gives Other.
    switch (replyCode) {
    case 530: return FtpFailure::LoginRefused;
    case 452:
    case 552: return FtpFailure::ServerFull;
    default: return FtpFailure::Other;
    }
}

QString plainText(FtpFailure kind)
{
    switch (kind) {
    case FtpFailure::UnknownHost:
        return QStringLiteral("le nom du serveur est inconnu (vérifiez-le, ainsi que l'accès à Internet).");
    case FtpFailure::ConnectionRefused:
        return QStringLiteral("le serveur refuse la connexion ou ne peut pas être atteint.");
    case FtpFailure::TimedOut: return QStringLiteral("le serveur ne répond plus (délai dépassé).");
    case FtpFailure::TooSlow:
        return QStringLiteral("les données passent trop lentement entre le serveur et cet ordinateur (ligne saturée "
                              "ou serveur bloqué) : le transfert a été abandonné.");
    case FtpFailure::LoginRefused:
        return QStringLiteral("le serveur a refusé le nom d'utilisateur ou le mot de passe.");
    case FtpFailure::TlsUnavailable:
        return QStringLiteral("le serveur ne propose pas de connexion chiffrée (TLS), que Sauvnet.ini exige "
                              "(TLS=exige).");
    case FtpFailure::CertificateRefused:
        return QStringLiteral("le certificat du serveur a été refusé : aucune autorité reconnue ne le garantit, alors "
                              "que ce serveur en présentait un garanti jusqu'ici, ou la connexion chiffrée n'a pas pu "
                              "s'établir.");
    case FtpFailure::ServerFull: return QStringLiteral("le disque du serveur est plein.");
    case FtpFailure::ServerBusy:
        return QStringLiteral("le serveur est occupé (trop de connexions ou d'utilisateurs à la fois) ; réessayez "
                              "plus tard.");
    case FtpFailure::ConnectionCut: return QStringLiteral("la connexion avec le serveur a été coupée.");
    case FtpFailure::LocalFile:
        return QStringLiteral("le fichier n'a pas pu être lu ou écrit sur cet ordinateur (disque plein ?), ou le "
                              "serveur a envoyé plus que la taille annoncée.");
    case FtpFailure::SizeChanged:
        return QStringLiteral("le fichier sur le serveur n'a plus la taille annoncée (il a peut-être été remplacé "
                              "entre-temps).");
    case FtpFailure::Cancelled: return QStringLiteral("transfert annulé.");
    case FtpFailure::Other: return QStringLiteral("le serveur a refusé l'opération.");
    case FtpFailure::CertificateChanged:
    // CertificateChanged has its own text with both fingerprints. None has no text, so the caller
    // gets an empty string.
    case FtpFailure::None: break;
    }
    return {};
}

QString certificateChangedText(const FtpFailureReport& report)
{
    // Both keys are shown as their Latin-1 text.
    return QStringLiteral("le certificat du serveur n'est plus celui enregistré lors de la première connexion.\r\n"
                          "Empreinte enregistrée : %1\r\nEmpreinte présentée : %2\r\n\r\n"
                          "Si votre hébergeur a annoncé ce changement, oubliez l'ancienne empreinte "
                          "(« sauvnet-cli empreinte --oublier » ou « sauvnet-cfg empreinte Sauvnet.ini --oublier ») "
                          "puis recommencez : la nouvelle sera enregistrée.")
        .arg(QString::fromLatin1(report.trustedKey), QString::fromLatin1(report.presentedKey));
}

} // namespace

FtpFailure ClassifyFtpFailure(int curlCode, long replyCode)
{
    // The shown mapping never returns TooSlow, ServerBusy or SizeChanged.
    switch (curlCode) {
    case CURLE_OK: return FtpFailure::None;
    case CURLE_COULDNT_RESOLVE_HOST: return FtpFailure::UnknownHost;
    case CURLE_COULDNT_CONNECT: return FtpFailure::ConnectionRefused;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT: return FtpFailure::TimedOut;
    case CURLE_LOGIN_DENIED: return FtpFailure::LoginRefused;
    case CURLE_USE_SSL_FAILED: return FtpFailure::TlsUnavailable;
    case CURLE_PEER_FAILED_VERIFICATION:
    // A failed TLS handshake is reported the same way as a refused certificate.
    case CURLE_SSL_CONNECT_ERROR: return FtpFailure::CertificateRefused;
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return FtpFailure::CertificateChanged;
    case CURLE_REMOTE_DISK_FULL: return FtpFailure::ServerFull;
    case CURLE_ABORTED_BY_CALLBACK: return FtpFailure::Cancelled;
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR: return FtpFailure::LocalFile;
    // Failures of the link itself, including a transfer that stopped short, all count as a cut
    // connection.
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_ACCEPT_FAILED: return FtpFailure::ConnectionCut;
    default: return fromReply(replyCode);
    }
}

QString FtpFailureText(const FtpFailureReport& report)
{
    QString text =
        report.kind == FtpFailure::CertificateChanged ? certificateChangedText(report) : plainText(report.kind);
    // For None nothing is added: no capital letter and no reply line.
    if (text.isEmpty())
        return text;
    // The sentences start in lower case and their first letter is raised, so "le serveur ..."
    // becomes "Le serveur ...".
    text[0] = text[0].toUpper();
    const QString reply = report.serverReply.trimmed();
    // The trimmed reply is appended on a new line only when non-empty, and never for Cancelled.
    if (!reply.isEmpty() && report.kind != FtpFailure::Cancelled)
        text += QStringLiteral("\r\nRéponse du serveur : ") + reply;
    return text;
}

} // namespace sauvnet
