/*
 * Reads the remote backup folder and turns its entries into dossier rows for the list window. Each
 * row pairs the server's number, title, size and date with the title and state of the matching
 * local dossier. A RemoteListKind bundles four things: the listing pattern, the entry filter, the
 * local check and the total text. With these, FillRemoteList can serve any remote list.
 * FillRemoteList clears the shown rows, reads the listing, shows the new rows and states the
 * total, all while the view is busy.
 */
#include "DossierList.h"

#include "FtpConnection.h"
#include "MemberName.h"
#include "Ports.h"
#include "RemoteLayout.h"
#include "RemoteLookup.h"
#include "RunState.h"

// The backup list's kind: its listing pattern, its entry parser, its local comparison and the
// format of the total.
const RemoteListKind kBackupList = {BackupListingPattern, BackupListEntry, CheckLocalDossier,
                                    "Total : %1 dossier(s)"};

QList<DossierRow> ListRows(const QList<RemoteEntry>& entries, const QString& localParent, const RemoteListKind& kind)
{
    QList<DossierRow> rows;
    rows.reserve(entries.size());
    for (const RemoteEntry& entry : entries) {
        const auto listed = kind.keep(entry);
        // Skips entries the kind does not recognise, and entries whose number is not a plain
        // member name.
        if (!listed || !IsPlainMemberName(listed->number))
            continue;
        // The local dossier is looked up under the parent folder by number and title, giving the
        // local title and state for the row.
        const LocalDossier local = kind.local(localParent, listed->number, listed->title);
        rows.append({listed->number, listed->title, local.title, listed->size, listed->lastWrite, local.state});
    }
    return rows;
}

QList<DossierRow> DossierRows(const QList<RemoteEntry>& entries, const QString& localParent)
{
    return ListRows(entries, localParent, kBackupList);
}

void FillRemoteList(FtpSession& session, const RunState& state, ViewPort& view, const ShowRows& show,
                    const RemoteListKind& kind)
{
    view.setBusy(true);
    view.setStatus(QStringLiteral("Lecture des dossiers ..."));
    // Empties the list before the read, so a failing read never leaves the previous rows shown.
    show({});
    const auto entries = FindRemoteFiles(session, kind.pattern(GetFtpCurrentDir(session), state.AgaDest));
    // A failed listing gives no rows, and the status below then reads "Total : 0 dossier(s)".
    const QList<DossierRow> rows =
        entries ? ListRows(*entries, DossierParentFolder(state.DossierPath), kind) : QList<DossierRow>();
    show(rows);
    // With three kept rows this shows "Total : 3 dossier(s)".
    view.setStatus(QString::fromUtf8(kind.total).arg(rows.size()));
    view.setBusy(false);
}

void FillList(FtpSession& session, const RunState& state, ViewPort& view, const ShowRows& show)
{
    FillRemoteList(session, state, view, show, kBackupList);
}

bool ConnectAndFill(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net, const ShowRows& show,
                    const FtpTimeouts& timeouts)
{
    return WithFtpConnection(
        state, view, prompter, net, [&](FtpSession& session) { FillList(session, state, view, show); }, timeouts);
}
