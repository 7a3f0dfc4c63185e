/*
 * Hands a transfer over to Sauvnet. StartTransfer checks the fields, copies the chosen Tampon file
 * into the program folder, writes the job file there and starts Sauvnet detached, stopping at the
 * first step that fails. The job file is written only after the copy succeeds, and it is deleted
 * again when the start fails, so no job is left behind for a later run.
 */
#include "expedix/TransferStart.h"

#include "core/DurableFile.h"
#include "core/JobFile.h"
#include "core/Paths.h"
#include "core/ProgramFiles.h"

#include <QFile>
#include <QProcess>

#include <filesystem>
#include <system_error>

namespace sauvnet {

namespace {
bool sameFile(const QString& a, const QString& b)
{
    // On any filesystem error, such as a missing file, the paths count as different; the copy is
    // then attempted and reports its own failure.
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                       std::filesystem::path(b.toStdU16String()), error)
           && !error;
}

Refusal failed(const QString& message, ExpedixField focus = ExpedixField::Transfer)
{
    return {message, focus};
}
} // namespace

QString SauvnetProgramPath(const QString& programDir)
{
#ifdef Q_OS_WIN
    return JoinPath(programDir, QStringLiteral("Sauvnet.exe"));
#else
    return JoinPath(programDir, QStringLiteral("Sauvnet"));
#endif
}

CopyOutcome CopyTamponToProgramFolder(const QString& source, const QString& programDir)
{
    const QString target = ProgramFiles{programDir}.tampon();
    // Comparing file identity rather than text also catches "sub/../Tampon.dat" or a path through
    // a link, so a file is never copied onto itself.
    if (sameFile(source, target))
        return CopyOutcome::Skipped;
    return CopyFileDurably(source, target) ? CopyOutcome::Copied : CopyOutcome::Failed;
}

QStringList ExpedixJobLines(const QString& programDir, const ExpedixFields& fields)
{
    // Number "00123" with title "GARAGE" gives "1", the folder, "P00123", "GARAGE".
    return {QStringLiteral("1"), programDir, QLatin1Char('P') + fields.number, fields.title};
}

std::optional<Refusal> StartTransfer(const ExpedixFields& fields, const QString& programDir)
{
    // The separator follows the host platform, so on Windows the path is split at backslashes.
    if (auto refusal = CheckTransferFields(fields, Separator(HostStyle())))
        return refusal;
    // A copy that did not happen would let Sauvnet send an earlier dossier's file.
    if (CopyTamponToProgramFolder(fields.tampon, programDir) == CopyOutcome::Failed)
        return failed(QStringLiteral("Impossible de copier le fichier Tampon.dat dans le dossier du programme !"),
                      ExpedixField::Tampon);
    if (!WriteJobFile(programDir, ExpedixJobLines(programDir, fields)))
        return failed(QStringLiteral("Impossible d'écrire le fichier Sauvnet.tmp dans le dossier du programme !"));
    // Sauvnet gets no arguments and is not waited for; its job reaches it through the file just
    // written.
    if (!QProcess::startDetached(SauvnetProgramPath(programDir), {})) {
        DeleteJobFile(programDir);
        return failed(QStringLiteral("Impossible de lancer le programme Sauvnet !"));
    }
    return std::nullopt;
}

} // namespace sauvnet
