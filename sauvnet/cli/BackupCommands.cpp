/*
 * Maps the backup-mode commands onto transfer workflows. Each entry point passes its parsed
 * command to RunServerCommand in AppMode::Backup, with a lambda that runs one workflow on the
 * context's ports. The send and receive commands first set the view's first title. Restoring also
 * builds a RestoreChoice from --type and --annee, taking the year from the run's clock when
 * --annee is left out.
 */
#include "cli/CliCommands.h"

#include "cli/CliRun.h"
#include "cli/CliSyntax.h"
#include "core/Paths.h"
#include "core/RunState.h"
#include "core/TitleFile.h"
#include "transfer/ReceiveDossier.h"
#include "transfer/RemoteBackupActions.h"
#include "transfer/SendDossier.h"
#include "transfer/VerifyBackup.h"

#include <QDate>

namespace sauvnet {

namespace {

// Only three spellings are matched. "annee-annexes", an empty value or any other text falls
// through to the last return; unknown values have already been refused by checkType during
// parsing.
TransferType transferType(const QString& option)
{
    if (option == QLatin1String("complet"))
        return TransferType::Complete;
    if (option == QLatin1String("annee"))
        return TransferType::Year;
    if (option == QLatin1String("annexes"))
        return TransferType::Annexes;
    return TransferType::YearAndAnnexes; // the backup form's own default
}

// The backup form's defaults: "Année comptable + Annexes" of the current year.
RestoreChoice restoreChoice(const CliContext& c)
{
    // An empty year, as when --annee is not given, is replaced by the year of c.ports.clock.now().
    // A given year has passed checkYear, so it is four digits.
    const QString year = c.command.value(QStringLiteral("annee"));
    return {transferType(c.command.value(QStringLiteral("type"))),
            year.isEmpty() ? QString::number(c.ports.clock.now().date().year()) : year};
}

} // namespace

int Sauvegarder(const ParsedCommand& command, const Console& console)
{
    // The title is set inside the lambda, so it happens only after the lock, StartRun and
    // destination checks in RunServerCommand have passed. The lambda's bool becomes the exit
    // status there.
    return RunServerCommand(command, console, AppMode::Backup, [](CliContext& c) {
        c.view.setFirstTitle(QStringLiteral("Envoyé :"));
        return SendDossier(c.ports);
    });
}

int Restaurer(const ParsedCommand& command, const Console& console)
{
    return RunServerCommand(command, console, AppMode::Backup, [](CliContext& c) {
        c.view.setFirstTitle(QStringLiteral("Reçu :"));
        return ReceiveDossier(c.ports, restoreChoice(c));
    });
}

int DateSauvegarde(const ParsedCommand& command, const Console& console)
{
    return RunServerCommand(command, console, AppMode::Backup,
                            [](CliContext& c) { return ShowLastBackupDate(c.ports); });
}

int Verifier(const ParsedCommand& command, const Console& console)
{
    return RunServerCommand(command, console, AppMode::Backup, [](CliContext& c) { return VerifyBackup(c.ports); });
}

int Supprimer(const ParsedCommand& command, const Console& console)
{
    return RunServerCommand(command, console, AppMode::Backup, [](CliContext& c) { return DeleteBackup(c.ports); });
}

} // namespace sauvnet
