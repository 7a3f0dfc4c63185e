#pragma once

#include "store/FtpSession.h"
#include "store/RemoteLayout.h"
#include "transfer/LocalDossier.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace sauvnet {

class Connectivity;
class Prompter;
class ViewPort;
struct RunState;

// One backup of the destination's folder, compared with this computer's dossiers.
struct DossierRow {
    QString number; // "P00123"
    QString remoteTitle;
    QString localTitle;
    qint64 size = 0;     // bytes
    QDateTime lastWrite; // UTC; invalid when the server does not tell
    LocalState state = LocalState::Absent;
};

// What tells the two remote lists apart: backups or Tampon archives.
struct RemoteListKind {
    QString (*pattern)(const QString& cwd, const QString& aga);     // listing pattern
    std::optional<ListedDossier> (*keep)(const RemoteEntry& entry); // keep/skip rule
    LocalDossier (*local)(const QString& parent, const QString& number, const QString& title);
    const char* total; // "Total : %1 ..."
};
extern const RemoteListKind kBackupList;

// The rows of a listing of the given kind, in its order, each looked for under
// localParent; numbers that are not plain folder names are left out.
QList<DossierRow> ListRows(const QList<RemoteEntry>& entries, const QString& localParent, const RemoteListKind& kind);

// The rows of a listing, in its order: backup archives only, each looked for under
// localParent. A number that is not a plain folder name ("P\..\.") is left out: it
// would otherwise become the dossier folder that a restore writes into.
QList<DossierRow> DossierRows(const QList<RemoteEntry>& entries, const QString& localParent);

using ShowRows = std::function<void(const QList<DossierRow>& rows)>;

// Lists the destination's backups on the open session and hands them to show in one go,
// with the reading and total texts in the status bar; the view is busy meanwhile. A
// folder that cannot be listed (missing, connection lost, listing too long) is no empty
// list: false, with the reason in the status bar.
bool FillList(FtpSession& session, const RunState& state, ViewPort& view, const ShowRows& show);
// The same for either kind of list.
bool FillRemoteList(FtpSession& session, const RunState& state, ViewPort& view, const ShowRows& show,
                    const RemoteListKind& kind);
// The connection sequence around FillRemoteList. False when the list could not be read;
// the status bar or a box then tells why.
bool ConnectAndFillRemoteList(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net,
                              const ShowRows& show, const RemoteListKind& kind, const FtpTimeouts& timeouts = {});
// ConnectAndFillRemoteList for the backups.
bool ConnectAndFill(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net, const ShowRows& show,
                    const FtpTimeouts& timeouts = {});

} // namespace sauvnet
