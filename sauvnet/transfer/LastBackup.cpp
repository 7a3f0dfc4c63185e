#include "transfer/LastBackup.h"

#include "core/Ports.h"
#include "core/RemoteNameRules.h"
#include "core/RunState.h"
#include "store/FtpConnection.h"
#include "store/RemoteLayout.h"
#include "store/RemoteLookup.h"
#include "store/RemoteTimes.h"
#include "store/zip/ZipArchive.h"

namespace sauvnet {

namespace {

// ", AES-256" or ", chiffrement traditionnel": what protects the backup, read from its first
// member; nothing when that cannot be read.
QString cipherPart(FtpSession& session, const QString& path)
{
    const std::optional<QByteArray> head = session.head(path, kZipHeadBytes);
    switch (head ? ZipHeadCipher(*head) : ZipCipher::Unreadable) {
    case ZipCipher::Aes256: return QStringLiteral(", AES-256");
    case ZipCipher::Traditional: return QStringLiteral(", chiffrement traditionnel");
    case ZipCipher::None: return QStringLiteral(", sans chiffrement");
    default: return {};
    }
}

} // namespace

QString LastBackupText(const RunState& state, const Clock& clock, const FtpTimeouts& timeouts)
{
    // Nothing to look up under a name that the actions refuse; they will say why.
    if (RemoteNamesRefusal(state.DossierNum, state.DossierTitle, state.AgaDest))
        return {};
    FtpOptions options{timeouts, {}, [&state] { return state.Cancel.raised(); }};
    // A key is trusted for this look-up alone: only an operation the user started records one.
    options.tls = SessionTls(state);
    FtpSession session(state.FtpServer, state.FtpUser, state.FtpPassword, options);
    if (!session.login())
        return state.Cancel.raised()
                   ? QString()
                   : QStringLiteral("Dernière sauvegarde Internet : inconnue (connexion impossible).");
    const QString path = BackupArchivePath(GetFtpCurrentDir(session), state);
    const auto info = session.fileInfo(path);
    if (state.Cancel.raised())
        return {};
    if (!info)
        return QStringLiteral("Aucune sauvegarde sur Internet.");
    if (!info->lastWrite.isValid())
        return QStringLiteral("Dernière sauvegarde Internet : présente (%1).").arg(RemoteSizeKoText(info->size));
    const QString date = RemoteFileTimeTexts(info->lastWrite, state.UtcOffsetHours, clock.now().date(), false).longText;
    return QStringLiteral("Dernière sauvegarde Internet : le %1 (%2%3).")
        .arg(date, RemoteSizeKoText(info->size), cipherPart(session, path));
}

} // namespace sauvnet
