/*
 * Builds and applies the Tampon list that the remote list dialog shows. ConnectAndList opens an
 * FTP connection. Inside it, FillTamponList looks up the remote files that match the destination's
 * pattern in the current FTP folder and turns each usable one into a row. Each row pairs the
 * remote number and title with the local dossier of that number. ChooseTampon then writes the
 * chosen row into RunState as the current dossier path, number and title.
 */
#include "TamponList.h"

#include "FtpConnection.h"
#include "MemberName.h"
#include "Paths.h"
#include "Ports.h"
#include "RemoteLayout.h"
#include "RemoteLookup.h"
#include "RunState.h"

LocalDossier LocalTitleOf(const QString& localParent, const QString& number, const QString& remoteTitle)
{
    LocalDossier local = CheckLocalDossier(localParent, number, remoteTitle);
    // Only the text after the last dot is cut: a local title "Compta.2004.old" becomes
    // "Compta.2004". A title with no dot is kept whole.
    const qsizetype dot = local.title.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        local.title.truncate(dot);
    return local;
}

QList<DossierRow> TamponRows(const QList<RemoteEntry>& entries, const QString& localParent)
{
    QList<DossierRow> rows;
    for (const RemoteEntry& entry : entries) {
        const auto listed = TamponListEntry(entry);
        // Entries that TamponListEntry rejects, or whose number is not a plain member name, are
        // dropped, so they never reach JoinPath in ChooseTampon.
        if (!listed || !IsPlainMemberName(listed->number))
            continue;
        const LocalDossier local = LocalTitleOf(localParent, listed->number, listed->title);
        rows.append({listed->number, listed->title, local.title, listed->size, listed->lastWrite, local.state});
    }
    return rows;
}

void FillTamponList(FtpSession& session, const RunState& state, ViewPort& view, const ShowRows& show)
{
    view.setBusy(true);
    view.setStatus(QStringLiteral("Lecture des dossiers ..."));
    // The old rows are cleared before the lookup, so stale rows are not shown while the server is
    // read.
    show({});
    const auto entries = FindRemoteFiles(session, TamponListingPattern(GetFtpCurrentDir(session), state.AgaDest));
    // A failed lookup gives an empty list, and the status then reads "Total : 0 fichier(s)
    // tampon".
    const QList<DossierRow> rows =
        entries ? TamponRows(*entries, DossierParentFolder(state.DossierPath)) : QList<DossierRow>();
    show(rows);
    view.setStatus(QStringLiteral("Total : %1 fichier(s) tampon").arg(rows.size()));
    view.setBusy(false);
}

bool ConnectAndList(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net, const ShowRows& show,
                    const FtpTimeouts& timeouts)
{
    // The result is that of WithFtpConnection. The list is only filled inside its callback, once a
    // session exists.
    return WithFtpConnection(
        state, view, prompter, net, [&](FtpSession& session) { FillTamponList(session, state, view, show); },
        timeouts);
}

bool ChooseTampon(const DossierRow* row, RunState& state, Prompter& prompter, const QString& caption)
{
    if (!row) {
        prompter.inform(QStringLiteral("Sélectionnez d'abord un dossier !"), caption, Prompter::Icon::Information);
        return false;
    }
    // A different local title only raises a warning; the choice still goes through.
    if (row->state == LocalState::OtherTitle)
        prompter.inform(
            QStringLiteral("Attention, un dossier avec un intitulé différent est déjà présent sur le poste local !"),
            caption, Prompter::Icon::Exclamation);
    const PathStyle style = HostStyle();
    // The dossier path keeps the current parent folder and takes the row's number as its last
    // part, with a trailing separator in the host's style.
    state.DossierPath = JoinPath(DossierParentFolder(state.DossierPath), row->number, style) + Separator(style);
    state.DossierNum = row->number;
    // The remote title is stored, not the local one shown beside it.
    state.DossierTitle = row->remoteTitle;
    return true;
}
