/*
 * Lists the Tampon archives of the remote folder as dossier rows and lets the user pick one.
 * kTamponList bundles the listing pattern, the entry parser, the local-title function and the
 * total text. The three list functions hand it to the shared dossier-list code. ChooseTampon then
 * moves the chosen dossier into the run state.
 */
#include "transfer/TamponList.h"

#include "core/Paths.h"
#include "core/Ports.h"
#include "core/RunState.h"
#include "store/RemoteLayout.h"
#include "store/RemoteLookup.h"
#include "transfer/DossierNames.h"

namespace sauvnet {

LocalDossier LocalTitleOf(const QString& localParent, const QString& number, const QString& remoteTitle)
{
    LocalDossier local = CheckLocalDossier(localParent, number, remoteTitle);
    // The cut is at the last dot only: "a.b.c" shows as "a.b", and a title without a dot is left
    // unchanged.
    const qsizetype dot = local.title.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        local.title.truncate(dot);
    return local;
}

namespace {
const RemoteListKind kTamponList = {TamponListingPattern, TamponListEntry, LocalTitleOf,
                                    "Total : %1 fichier(s) tampon"};
}

QList<DossierRow> TamponRows(const QList<RemoteEntry>& entries, const QString& localParent)
{
    return ListRows(entries, localParent, kTamponList);
}

bool FillTamponList(FtpSession& session, const RunState& state, ViewPort& view, const ShowRows& show)
{
    return FillRemoteList(session, state, view, show, kTamponList);
}

bool ConnectAndList(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net, const ShowRows& show,
                    const FtpTimeouts& timeouts)
{
    return ConnectAndFillRemoteList(state, view, prompter, net, show, kTamponList, timeouts);
}

bool ChooseTampon(const DossierRow* row, RunState& state, Prompter& prompter, const QString& caption)
{
    if (!row) {
        prompter.inform(QStringLiteral("Sélectionnez d'abord un dossier !"), caption, Prompter::Icon::Information);
        return false;
    }
    // The row's names came from the server's listing.
    if (!CheckRemoteNames(row->number, row->remoteTitle, state.AgaDest, prompter, caption))
        return false;
    // A different local title only gives a warning; the choice still goes through.
    if (row->state == LocalState::OtherTitle)
        prompter.inform(
            QStringLiteral("Attention, un dossier avec un intitulé différent est déjà présent sur le poste local !"),
            caption, Prompter::Icon::Exclamation);
    const PathStyle style = HostStyle();
    // The new folder sits beside the current dossier's folder and ends with a separator.
    // TamponCopyTarget relies on that separator when it appends the file name directly.
    state.DossierPath = JoinPath(DossierParentFolder(state.DossierPath), row->number, style) + Separator(style);
    state.DossierNum = row->number;
    state.DossierTitle = row->remoteTitle;
    return true;
}

} // namespace sauvnet
