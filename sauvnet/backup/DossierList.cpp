#include "DossierList.h"

#include "FtpConnection.h"
#include "MemberName.h"
#include "Ports.h"
#include "RemoteLayout.h"
#include "RemoteLookup.h"
#include "RunState.h"

QList<DossierRow> DossierRows(const QList<RemoteEntry>& entries, const QString& localParent)
{
    QList<DossierRow> rows;
    rows.reserve(entries.size());
    for (const RemoteEntry& entry : entries) {
        const auto listed = BackupListEntry(entry);
        if (!listed || !IsPlainMemberName(listed->number))
            continue;
        const LocalDossier local = CheckLocalDossier(localParent, listed->number, listed->title);
        rows.append({listed->number, listed->title, local.title, listed->size, listed->lastWrite, local.state});
    }
    return rows;
}

void FillList(FtpSession& session, const RunState& state, ViewPort& view, const ShowRows& show)
{
    view.setBusy(true);
    view.setStatus(QStringLiteral("Lecture des dossiers ..."));
    show({});
    const auto entries = FindRemoteFiles(session, BackupListingPattern(GetFtpCurrentDir(session), state.AgaDest));
    const QList<DossierRow> rows = entries ? DossierRows(*entries, DossierParentFolder(state.DossierPath))
                                           : QList<DossierRow>();
    show(rows);
    view.setStatus(QStringLiteral("Total : %1 dossier(s)").arg(rows.size()));
    view.setBusy(false);
}

bool ConnectAndFill(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net, const ShowRows& show,
                    const FtpTimeouts& timeouts)
{
    return WithFtpConnection(
        state, view, prompter, net, [&](FtpSession& session) { FillList(session, state, view, show); }, timeouts);
}
