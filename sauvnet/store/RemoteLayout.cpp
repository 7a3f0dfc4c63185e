/*
 * Builds the server paths of AGA folders and dossier archives and the listing patterns for them,
 * and turns listed names back into number, title, size and time. Every path goes through
 * AgaFolderPath, so a single refused part leaves the whole result empty. Sizes are shown in Ko.
 */
#include "store/RemoteLayout.h"

#include "core/RemoteNameRules.h"
#include "core/RunState.h"
#include "core/TextRules.h"

namespace sauvnet {

namespace {

const QString kTopFolder = QStringLiteral("/BilvaronBAK/");
const QString kTamponSuffix = QStringLiteral("-tp");
constexpr int kNumberLength = 6;

// "" when the folder is refused: an empty path fails every request.
QString inAgaFolder(const QString& cwd, const QString& aga, const QString& name)
{
    const QString folder = AgaFolderPath(cwd, aga);
    // With cwd "/pub" and aga "A1" the result is "/pub/BilvaronBAK/A1/" followed by the name.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

QString archivePath(const QString& cwd, const QString& aga, const QString& num, const QString& title,
                    const QString& suffix)
{
    // Number and title are checked one by one before the "-" that joins them.
    if (!IsRemoteNamePart(num) || !IsRemoteNamePart(title))
        return {};
    // Number "P00123" and title "Dupont" give ".../P00123-Dupont.zip", or
    // ".../P00123-Dupont-tp.zip" with the tampon suffix.
    return inAgaFolder(cwd, aga, num + QLatin1Char('-') + title + suffix + QStringLiteral(".zip"));
}

bool kept(const RemoteEntry& entry)
{
    // The test is case-sensitive: a name that starts with "s" or "p" is skipped.
    return !entry.name.isEmpty() && !entry.isDir
           && (entry.name.startsWith(QLatin1Char('S')) || entry.name.startsWith(QLatin1Char('P')));
}

// Number = the first 6 characters; title = from the 8th on, without the extension.
ListedDossier takeApart(const RemoteEntry& entry)
{
    // The 7th character is skipped whatever it is, and the title runs to the last dot:
    // "P00123-Dupont.zip" gives "P00123" and "Dupont".
    QString title = entry.name.mid(kNumberLength + 1);
    const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        title.truncate(dot);
    return {entry.name.left(kNumberLength), title, entry.size, entry.lastWrite};
}

} // namespace

QString AgaFolderPath(const QString& cwd, const QString& aga)
{
    // An empty cwd (the root) gives "/BilvaronBAK/A1".
    return aga.isEmpty() || !IsRemoteNamePart(aga) ? QString() : cwd + kTopFolder + aga;
}

QString BackupArchivePath(const QString& cwd, const QString& aga, const QString& num, const QString& title)
{
    return archivePath(cwd, aga, num, title, QString());
}

QString TamponArchivePath(const QString& cwd, const QString& aga, const QString& num, const QString& title)
{
    return archivePath(cwd, aga, num, title, kTamponSuffix);
}

QString BackupArchivePath(const QString& cwd, const RunState& state)
{
    return BackupArchivePath(cwd, state.AgaDest, state.DossierNum, state.DossierTitle);
}

QString TamponArchivePath(const QString& cwd, const RunState& state)
{
    return TamponArchivePath(cwd, state.AgaDest, state.DossierNum, state.DossierTitle);
}

QString BackupListingPattern(const QString& cwd, const QString& aga)
{
    return inAgaFolder(cwd, aga, QStringLiteral("*.*"));
}

QString TamponListingPattern(const QString& cwd, const QString& aga)
{
    return inAgaFolder(cwd, aga, QStringLiteral("*") + kTamponSuffix + QStringLiteral(".zip"));
}

std::optional<ListedDossier> BackupListEntry(const RemoteEntry& entry)
{
    // Tampon archives share the AGA folder and are left out of the backup list.
    if (!kept(entry) || entry.name.endsWith(kTamponSuffix + QStringLiteral(".zip")))
        return std::nullopt;
    return takeApart(entry);
}

std::optional<ListedDossier> TamponListEntry(const RemoteEntry& entry)
{
    if (!kept(entry))
        return std::nullopt;
    ListedDossier dossier = takeApart(entry);
    // Removes the last three characters without checking them; under the "*-tp.zip" listing
    // pattern they are "-tp", so "P00123-Dupont-tp.zip" gives "Dupont".
    dossier.title.chop(kTamponSuffix.size());
    return dossier;
}

qint64 RemoteSizeKo(qint64 size)
{
    if (size <= 0)
        return 0;
    // Rounds down to whole Ko with 1 as the least for a non-empty file: 500 bytes give 1, 1536
    // give 1, 2048 give 2.
    return qMax<qint64>(1, size / 1024);
}

QString RemoteSizeKoText(qint64 size)
{
    return UserLocale().toString(RemoteSizeKo(size)) + QStringLiteral(" Ko");
}

} // namespace sauvnet
