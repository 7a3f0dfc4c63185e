#include "cli/CliCommands.h"

#include "cli/CliRun.h"
#include "cli/CliSyntax.h"
#include "core/Paths.h"
#include "core/RunState.h"
#include "transfer/ReceiveTampon.h"
#include "transfer/TamponCopy.h"
#include "transfer/TamponSend.h"

#include <QFileInfo>

namespace sauvnet {

namespace {

bool sameFile(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// The send takes Tampon.dat from the program folder, where the launcher puts it too.
// True when it lies there; copied says whether this run put it there.
bool placeTampon(const CliContext& c, const QString& source, bool& copied)
{
    const QString target = c.state.files().tampon();
    copied = false;
    if (sameFile(source, target))
        return true;
    if (!FileExists(source))
        return Refuse(c, QStringLiteral("Le Fichier Tampon.dat est introuvable !\r\n\r\n") + source);
    copied = CopyTampon(source, target);
    return copied
           || Refuse(c, QStringLiteral("Impossible de copier le fichier Tampon.dat dans le dossier du programme."));
}

} // namespace

int TamponEnvoyer(const ParsedCommand& command, const Console& console)
{
    return RunServerCommand(command, console, AppMode::Send, [](CliContext& c) {
        c.view.setFirstTitle(QStringLiteral("Envoyé :"));
        bool copied = false;
        if (!placeTampon(c, QFileInfo(c.command.value(QStringLiteral("fichier"))).absoluteFilePath(), copied))
            return false;
        const bool sent = SendTampon(c.ports) == TamponSendResult::Sent;
        if (copied)
            DeleteIfExists(c.state.files().tampon());
        return sent;
    });
}

int TamponRecevoir(const ParsedCommand& command, const Console& console)
{
    return RunServerCommand(command, console, AppMode::Receive, [](CliContext& c) {
        c.view.setFirstTitle(QStringLiteral("Reçu :"));
        // The copy goes to the dossier folder of the reception: here the one asked for.
        c.state.DossierPath = CommandLineFolder(c.command.value(QStringLiteral("vers")), c.state.ProgramDir);
        // Checked before the server is touched: a mistyped folder is no missing disk.
        if (!QFileInfo(c.state.DossierPath).isDir())
            return Refuse(c, QStringLiteral("Dossier introuvable : ") + c.state.DossierPath);
        TamponRequest request;
        request.confirm = true;
        request.effaceAuto = c.command.has(QStringLiteral("effacer"));
        request.copyMode = CopyMode::DossierCompta;
        return ReceiveTampon(c.ports, request).done;
    });
}

} // namespace sauvnet
