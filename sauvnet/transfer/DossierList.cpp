/*
 * Builds the rows of a remote listing of backups or Tampon archives and fills the window's list
 * with them, optionally inside a full connection sequence. The remote entries are filtered by the
 * list kind's keep rule and compared with this computer's dossiers, using one read of the local
 * parent folder when possible. The list is emptied before the listing is read, so a failure leaves
 * it empty, with the reason in the status bar instead of a misleading empty total.
 */
#include "transfer/DossierList.h"

#include "core/Ports.h"
#include "core/RunState.h"
#include "store/FtpConnection.h"
#include "store/RemoteLayout.h"
#include "store/RemoteLookup.h"
#include "store/zip/MemberName.h"
#include "transfer/SetAsideRecovery.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace sauvnet {

namespace {

// The local folder's sub-folders, read once: a list of thousands of backups would
// otherwise wait on one file-system lookup each. None when the folder cannot be listed
// (no folder given, or not readable), then each backup is looked for in turn.
std::optional<QSet<QString>> localSubFolders(const QString& parent)
{
    const QFileInfo info(parent);
    // An empty path or an existing but unreadable folder gives no set; a folder that does not
    // exist gives an empty set, so every row is then absent.
    if (parent.isEmpty() || (info.exists() && !info.isReadable()))
        return std::nullopt;
    // Hidden folders are included so that a hidden dossier folder still counts as present.
    const QStringList names = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    return QSet<QString>(names.begin(), names.end());
}

} // namespace

// Ties the backup listing pattern, the backup entry rule and the local dossier check to the backup
// total text.
const RemoteListKind kBackupList = {BackupListingPattern, BackupListEntry, CheckLocalDossier, "Total : %1 dossier(s)"};

QList<DossierRow> ListRows(const QList<RemoteEntry>& entries, const QString& localParent, const RemoteListKind& kind)
{
    QList<DossierRow> rows;
    rows.reserve(entries.size());
    const std::optional<QSet<QString>> folders = localSubFolders(localParent);
    for (const RemoteEntry& entry : entries) {
        const auto listed = kind.keep(entry);
        // Entries the kind's rule skips, and numbers that are not plain member names, give no row.
        if (!listed || !IsPlainMemberName(listed->number))
            continue;
        // Absent only when the folder set exists and lacks the number: with {P00123} read, P00456
        // skips kind.local; with no set, kind.local decides for each row.
        const bool absent = folders && !folders->contains(listed->number);
        const LocalDossier local =
            absent ? AbsentLocalDossier() : kind.local(localParent, listed->number, listed->title);
        rows.append({listed->number, listed->title, local.title, listed->size, listed->lastWrite, local.state});
    }
    return rows;
}

QList<DossierRow> DossierRows(const QList<RemoteEntry>& entries, const QString& localParent)
{
    return ListRows(entries, localParent, kBackupList);
}

namespace {

QString listFailureText(FtpSession::ListFailure failure, const QString& aga)
{
    const QString cannot = QStringLiteral("Lecture des dossiers impossible : ");
    switch (failure) {
    case FtpSession::ListFailure::FolderMissing:
        return cannot + QStringLiteral("le dossier %1 est absent du site.").arg(aga);
    case FtpSession::ListFailure::TooLarge:
        return cannot + QStringLiteral("la liste envoyée par le site est trop longue.");
    case FtpSession::ListFailure::TooSlow: return cannot + QStringLiteral("le site envoie la liste trop lentement.");
    case FtpSession::ListFailure::None:
    case FtpSession::ListFailure::Interrupted: break;
    }
    // An interrupted listing, and the None case, get the connection text.
    return cannot + QStringLiteral("la connexion au site a été interrompue.");
}

} // namespace

bool FillRemoteList(FtpSession& session, const RunState& state, ViewPort& view, const ShowRows& show,
                    const RemoteListKind& kind)
{
    view.setBusy(true);
    view.setStatus(QStringLiteral("Lecture des dossiers ..."));
    // Cleared before the listing, so a failed read leaves an empty list behind.
    show({});
    const auto entries = FindArchives(session, kind.pattern(GetFtpCurrentDir(session), state.AgaDest));
    if (entries) {
        const QList<DossierRow> rows = ListRows(*entries, DossierParentFolder(state.DossierPath), kind);
        show(rows);
        // The kind's format receives the row count, e.g. 12 rows give "Total : 12 dossier(s)".
        view.setStatus(QString::fromUtf8(kind.total).arg(rows.size()));
    } else {
        view.setStatus(listFailureText(session.lastListFailure(), state.AgaDest));
    }
    // Busy ends on both outcomes.
    view.setBusy(false);
    return entries.has_value();
}

bool FillList(FtpSession& session, const RunState& state, ViewPort& view, const ShowRows& show)
{
    return FillRemoteList(session, state, view, show, kBackupList);
}

bool ConnectAndFillRemoteList(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net,
                              const ShowRows& show, const RemoteListKind& kind, const FtpTimeouts& timeouts)
{
    bool listed = false;
    const bool ran = WithFtpConnection(
        state, view, prompter, net,
        [&](FtpSession& session) { listed = FillRemoteList(session, state, view, show, kind); }, timeouts);
    // False when the connection sequence did not run the body, or the listing inside it failed.
    return ran && listed;
}

bool ConnectAndFill(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net, const ShowRows& show,
                    const FtpTimeouts& timeouts)
{
    return ConnectAndFillRemoteList(state, view, prompter, net, show, kBackupList, timeouts);
}

} // namespace sauvnet
