/*
 * Builds an office folder in a fixed order of steps. The request is first checked for refusals,
 * then the folder is created, the server settings and launchers are written, the folder is shared
 * with the group, and its path is recorded in the user's config file. Each step takes the same
 * request and returns "" on success. MakeOfficeFolder stops at the first text returned, and what
 * earlier steps wrote stays.
 */
#include "cli/OfficeFolder.h"

#include "cli/GroupShare.h"
#include "cli/Launcher.h"
#include "cli/UserConfig.h"
#include "core/DurableFile.h"
#include "core/ProgramFiles.h"
#include "core/ServerSettingsFile.h"

#include <QDir>
#include <QFileInfo>

namespace sauvnet {

namespace {

// 0600: the server settings file is readable only by its owner.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// 0755 for the launchers: anyone may read and run them.
constexpr QFileDevice::Permissions kLauncherMode = kOwnerOnly | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                   | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                   | QFileDevice::ExeOther;

QString cannotWrite(const QString& path)
{
    return QStringLiteral("Impossible d'écrire %1.").arg(path);
}

QString refusal(const OfficeFolderRequest& request)
{
    const QFileInfo folder(request.dir);
    // canonicalFilePath resolves links, so the system folder reached through a symlink is refused
    // too; this applies only when the folder exists.
    if (folder.exists() && folder.canonicalFilePath() == QFileInfo(request.systemDir).canonicalFilePath())
        return QStringLiteral("Le dossier %1 est celui des programmes eux-mêmes : choisissez-en un autre.")
            .arg(request.dir);
    // An existing server settings file is kept unless --remplacer was given.
    if (QFileInfo::exists(ProgramFiles{request.dir}.serverSettings()) && !request.replace)
        return QStringLiteral("Le dossier %1 contient déjà un fichier Sauvnet.cfg : ajoutez --remplacer pour le "
                              "réécrire (Sauvnet.ini et les autres fichiers restent tels quels).")
            .arg(request.dir);
    if (!request.group.isEmpty() && !IsGroup(request.group))
        return UnknownGroupText(request.group);
    return {};
}

// A new folder is the user's alone: the log and the work archive are kept there.
QString createFolder(const OfficeFolderRequest& request)
{
    const QString& dir = request.dir;
    // An existing folder is used as it is, with its permissions untouched.
    if (QFileInfo(dir).isDir())
        return {};
    // 0700 for a new folder, made with any missing parents.
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, kOwnerOnly | QFileDevice::ExeOwner))
        return QStringLiteral("Impossible de créer le dossier %1.").arg(dir);
    return {};
}

QString writeLaunchers(const OfficeFolderRequest& request)
{
    for (const QString& name : LaunchedPrograms()) {
        const QString path = QDir(request.dir).filePath(name);
        const QString text =
            LauncherText(QDir(request.systemDir).filePath(name), request.dir, !request.group.isEmpty());
        if (!WriteFileDurably(path, text.toUtf8(), kLauncherMode))
            return cannotWrite(path);
    }
    return {};
}

QString writeSettings(const OfficeFolderRequest& request)
{
    const QString path = ProgramFiles{request.dir}.serverSettings();
    return WriteServerSettings(path, request.settings, kOwnerOnly) ? QString() : cannotWrite(path);
}

// Last, so that the files just written are the group's too.
QString share(const OfficeFolderRequest& request)
{
    // Through ShareWithGroup, the settings file just written goes from 0600 to 0660 and the
    // launchers from 0755 to 0775.
    return request.group.isEmpty() ? QString() : ShareWithGroup(request.dir, request.group);
}

QString record(const OfficeFolderRequest& request)
{
    const QString& dir = request.dir;
    const QString path = RecordedProgramDirFile();
    // The config folder is created when missing; the file holds the path followed by a newline.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !WriteFileDurably(path, (dir + u'\n').toUtf8()))
        return cannotWrite(path);
    return {};
}

} // namespace

QString MakeOfficeFolder(const OfficeFolderRequest& request)
{
    using Step = QString (*)(const OfficeFolderRequest&);
    // refusal comes first, so nothing is written when the request is refused. share follows the
    // writes, and record comes last, so a folder is recorded only once every other step succeeded.
    for (const Step step : {refusal, createFolder, writeSettings, writeLaunchers, share, record})
        if (QString problem = step(request); !problem.isEmpty())
            return problem;
    return {};
}

} // namespace sauvnet
