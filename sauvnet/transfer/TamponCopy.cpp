/*
 * Works out where a received Tampon.dat is copied for each copy mode, says why a copy could not be
 * made, and makes the copy. targetFolder picks the folder: the dossier folder, a drive, or the
 * documents folder. TamponCopyTarget and TamponCopyCause both start from targetFolder, so an empty
 * folder gives an empty target, and the cause then names the missing setting.
 */
#include "transfer/TamponCopy.h"

#include "core/DurableFile.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/RunState.h"
#include "core/TextRules.h"
#include "transfer/LocalCause.h"
#include "transfer/ReceptionSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace sauvnet {

namespace {

QString driveFolder(CopyMode mode, const RunState& state)
{
    // On Windows the drive letter is the last letter of the key: DriveB gives "LecteurB", and so
    // "B:\".
    if (HostStyle() == PathStyle::Windows)
        return DriveKey(mode).right(1) + QStringLiteral(":\\");
    // On other hosts the folder comes from the ini setting, trimmed. An absent setting gives "",
    // which TamponCopyTarget turns into an empty target.
    return ReadIni(state.files().settings(), kTamponSection, DriveKey(mode)).trimmed();
}

QString targetFolder(CopyMode mode, const RunState& state)
{
    switch (mode) {
    case CopyMode::DossierCompta: return state.DossierPath;
    case CopyMode::DriveA:
    case CopyMode::DriveB:
    case CopyMode::DriveC: return driveFolder(mode, state);
    case CopyMode::Documents: return GetSpecialFolder(kPersonalFolder);
    }
    // Reached only for a value outside the enum; the empty folder then fails the copy.
    return QString();
}

} // namespace

QString GetSpecialFolder(int folder)
{
    if (folder != kPersonalFolder)
        return QString();
    // An empty location is passed through unchanged, with no folder created.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The user's own documents folder always exists on the designed systems; a fresh
    // account elsewhere may not have made it yet.
    if (!documents.isEmpty())
        QDir().mkpath(documents);
    return QDir::toNativeSeparators(documents);
}

QString DriveKey(CopyMode mode)
{
    switch (mode) {
    case CopyMode::DriveA: return QStringLiteral("LecteurA");
    case CopyMode::DriveB: return QStringLiteral("LecteurB");
    case CopyMode::DriveC: return QStringLiteral("LecteurC");
    default: return QString();
    }
}

QString TamponCopyTarget(CopyMode mode, const RunState& state)
{
    const QString folder = targetFolder(mode, state);
    if (folder.isEmpty())
        return QString();
    // The dossier folder already ends with its separator: the name follows directly.
    if (mode == CopyMode::DossierCompta)
        return folder + kTamponName;
    return JoinPath(folder, kTamponName);
}

QString TamponCopyCause(CopyMode mode, const RunState& state)
{
    const QString folder = targetFolder(mode, state);
    if (folder.isEmpty())
        return QStringLiteral("Aucun dossier n'est indiqué pour ce support dans Sauvnet.ini ([%1] %2).")
            .arg(kTamponSection, DriveKey(mode));
    // The checks run in this order: an unset folder, then a folder that is not there (a medium not
    // in place), and only then whether the folder can be written.
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Le dossier %1 n'existe pas : le support est-il en place ?")
            .arg(PrintableText(QDir::toNativeSeparators(folder)));
    return FolderWriteCause(folder);
}

bool CopyTampon(const QString& source, const QString& target)
{
    // An empty target fails at once, without calling the copy.
    return !target.isEmpty() && CopyFileDurably(source, target);
}

} // namespace sauvnet
