#include "transfer/BackupFrame.h"

#include "store/FtpConnection.h"
#include "core/Ports.h"
#include "store/RemoteLayout.h"
#include "store/RemoteLookup.h"
#include "core/RunState.h"
#include "transfer/SetAsideRecovery.h"

#include <QDate>

namespace sauvnet {

namespace {

// Clears the flag when the action ends, whichever way it ends.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

} // namespace

void WithBackupLookup(const BackupActionContext& ctx, bool& busy, const BackupBody& body)
{
    const BusyScope scope(busy);
    WithFtpConnection(
        ctx.state, ctx.view, ctx.prompter, ctx.net,
        [&](FtpSession& session) {
            const QString path = BackupArchivePath(GetFtpCurrentDir(session), ctx.state);
            const auto info = LookUpArchive(session, ctx.prompter, ctx.state.AppTitle, path);
            body(session, path, info ? FileDateText(*info, ctx.state.UtcOffsetHours, QDate::currentDate()) : QString());
        },
        ctx.timeouts);
}

void TellNoBackup(const BackupActionContext& ctx)
{
    ctx.prompter.inform(QStringLiteral("Aucune sauvegarde présente sur Internet !"), ctx.state.AppTitle,
                        Prompter::Icon::Exclamation);
}

} // namespace sauvnet
