/*
 * Restores a received Temp.zip into the dossier folder in a fixed order of checks: the archive's
 * title member is read and compared with the dossier's title, the chosen year is counted when the
 * transfer type has one, and only then are the members extracted. Each step reports its own
 * failure in a decompression box and stops the chain, so nothing is written unless every check
 * passed. Temp.zip is deleted afterwards, whatever the outcome.
 */
#include "transfer/DecompressDossier.h"

#include "core/AnsiLines.h"
#include "core/Paths.h"
#include "core/ProgramFiles.h"
#include "core/RunState.h"
#include "core/TitleFile.h"
#include "store/zip/ZipArchive.h"
#include "transfer/LocalCause.h"
#include "transfer/WorkflowPorts.h"
#include "transfer/ZipProgressDisplay.h"

#include <optional>

namespace sauvnet {

namespace {

// The decompressor's own message for a failed extraction, as its message event words it.
QString decompressorText(ZipStatus status, const QString& year)
{
    // Statuses with a wording of their own; all the others fall through to the generic
    // ZipStatusText.
    switch (status) {
    case ZipStatus::WrongPassword:
        return QStringLiteral("Ce dossier est crypté, vous n'avez pas fourni le bon mot de passe.");
    case ZipStatus::NoMatch: return QStringLiteral("Année comptable ") + year + QStringLiteral(" introuvable.");
    case ZipStatus::CannotDecompress: return QStringLiteral("Erreur de décompression du dossier.");
    case ZipStatus::Unprotected:
        return QStringLiteral("Cette sauvegarde n'est pas protégée par le mot de passe du dossier : elle est refusée.");
    case ZipStatus::DiskFull:
        return QStringLiteral("Espace disque insuffisant pour décompresser le dossier : il n'a pas été modifié.");
    case ZipStatus::WriteFailed:
    case ZipStatus::UnsafeNames:
    case ZipStatus::ReadFailed:
    case ZipStatus::Cancelled:
    case ZipStatus::Ok: break;
    }
    return ZipStatusText(status);
}

// destination: the folder written to, named with why it refused, when the status says so.
void tellDecompressor(const WorkflowPorts& ports, ZipStatus status, const QString& year,
                      const QString& destination = QString())
{
    // No box for a cancel.
    if (status == ZipStatus::Cancelled)
        return; // the status bar says it
    QString text = decompressorText(status, year);
    // Only the extraction passes a destination, so the folder's cause is added just for a failed
    // write or a full disk there, never for the title read or the count.
    if (!destination.isEmpty() && (status == ZipStatus::WriteFailed || status == ZipStatus::DiskFull))
        text += QStringLiteral("\r\n\r\n") + FolderWriteCause(destination);
    ports.prompter.inform(text, QStringLiteral("Phase de décompression"), Prompter::Icon::Exclamation);
}

// Every failure ends the restore, a wrong password included: nothing is written then.
bool extract(const WorkflowPorts& ports, const RestoreChoice& choice, const QString& items, const QString& destination)
{
    const RunState& state = ports.state;
    // The extraction writes into destination, keeps the restore journal and checks the run's
    // cancel request as it goes.
    const ZipStatus status =
        ZipExtract(state.files().workArchive(), state.zipPassword(), items, destination,
                   DecompressionProgress(ports.view), state.files().restoreJournal(), CancelRequested(state));
    if (status == ZipStatus::Ok)
        return true;
    tellDecompressor(ports, status, choice.year, destination);
    return false;
}

// The first line of the archive's own title member, whatever its letter case.
std::optional<QString> archiveTitle(const WorkflowPorts& ports, const RestoreChoice& choice)
{
    // Read with the dossier's password and at most kMaxTitleBytes, so a huge title member is never
    // loaded whole.
    const ZipMemberBytes member =
        ZipReadMember(ports.state.files().workArchive(), ports.state.zipPassword(), kTitleFile, kMaxTitleBytes);
    if (member.status != ZipStatus::Ok) {
        tellDecompressor(ports, member.status, choice.year);
        return std::nullopt;
    }
    return AnsiLines(member.bytes).value(0);
}

bool yearPresent(const WorkflowPorts& ports, const RestoreChoice& choice)
{
    // Transfer types without a year have nothing to count.
    if (!TransferTypeHasYear(choice.type))
        return true;
    const ZipCountResult counted = ZipCount(ports.state.files().workArchive(), YearItemList(choice.year));
    if (counted.status != ZipStatus::Ok) {
        tellDecompressor(ports, counted.status, choice.year);
        return false;
    }
    // Zero matching members is no read failure: it gets its own "Aucune année" box.
    if (counted.count > 0)
        return true;
    ports.prompter.inform(QStringLiteral("Aucune année ") + choice.year + QStringLiteral(" à réceptionner !"),
                          ports.state.AppTitle, Prompter::Icon::Exclamation);
    return false;
}

} // namespace

bool DecompressDossier(const WorkflowPorts& ports, const RestoreChoice& choice)
{
    const RunState& state = ports.state;
    StartZipStep(ports.view, QStringLiteral("Décompression du dossier en cours ..."));
    const std::optional<QString> title = archiveTitle(ports, choice);
    // Short-circuit order: a missing title stops the chain before the comparison, a mismatch
    // before the count, and a missing year before anything is extracted.
    const bool restored = title && CheckReceivedTitle(ports, *title) && yearPresent(ports, choice)
                          && extract(ports, choice, RestoreItemList(choice.type, choice.year), state.DossierPath);
    // Run on every path, the failed ones included.
    DeleteIfExists(state.files().workArchive());
    return restored;
}

bool CheckReceivedTitle(const WorkflowPorts& ports, const QString& title)
{
    const RunState& state = ports.state;
    // Exact, case-sensitive comparison.
    if (title == state.DossierTitle)
        return true;
    ports.prompter.inform(QStringLiteral("L'intitulé du dossier reçu ne correspond pas à celui attendu !\r\n\r\n"
                                         "Intitulé : ")
                              + title + QStringLiteral("\r\n\r\nImpossible de charger ce dossier."),
                          state.AppTitle, Prompter::Icon::Exclamation);
    return false;
}

} // namespace sauvnet
