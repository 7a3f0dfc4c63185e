/*
 * Text functions for building and splitting paths in either style, plus two file checks on the
 * host file system; NormaliseDossierPath follows the style it is given, not the host.
 */
#include "core/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace sauvnet {

PathStyle HostStyle()
{
#ifdef Q_OS_WIN
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

QChar Separator(PathStyle style)
{
    return style == PathStyle::Windows ? QChar(u'\\') : QChar(u'/');
}

QString FolderPart(const QString& path, QChar separator)
{
    // Only one final separator is dropped: "a/b/" gives "a", and a path without a separator is
    // returned whole.
    const QString trimmed = path.endsWith(separator) ? path.chopped(1) : path;
    const qsizetype last = trimmed.lastIndexOf(separator);
    return last < 0 ? trimmed : trimmed.left(last);
}

QString JoinPath(const QString& folder, const QString& name, PathStyle style)
{
    // An empty folder gives the name alone; a folder already ending with a separator gets none
    // added.
    if (folder.isEmpty() || folder.endsWith(Separator(style)))
        return folder + name;
    return folder + Separator(style) + name;
}

namespace {

QString withFinalSeparator(const QString& path, PathStyle style)
{
    return path.endsWith(Separator(style)) ? path : path + Separator(style);
}

// Drive-letter rules of the dossier files: "P1" and "C:P1" hang under the program folder
// when they name its drive; "D:P1" becomes "D:\P1"; "C:\P1" is already absolute.
QString windowsAbsolute(const QString& path, const QString& programDir)
{
    const qsizetype colon = path.indexOf(u':');
    // With programDir "C:\Prog", "P1" gives "C:\Prog\P1".
    if (colon < 0)
        return programDir + u'\\' + path;
    const QString rest = path.mid(colon + 1);
    if (rest.startsWith(u'\\'))
        return path;
    // Drives compare by first letter without case: "C:P1" gives "C:\Prog\P1", "D:P1" gives
    // "D:\P1"; an empty programDir never matches.
    const bool sameDrive = !programDir.isEmpty() && path[0].toUpper() == programDir[0].toUpper();
    return sameDrive ? programDir + u'\\' + rest : path.left(colon + 1) + u'\\' + rest;
}

} // namespace

QString NormaliseDossierPath(const QString& dossierPath, const QString& programDir, PathStyle style)
{
    const QString absolute = style == PathStyle::Windows    ? windowsAbsolute(dossierPath, programDir)
                             : dossierPath.startsWith(u'/') ? dossierPath
                                                            : programDir + u'/' + dossierPath;
    return withFinalSeparator(absolute, style);
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Hidden files count as absent, so DeleteIfExists leaves them too.
    return info.isFile() && !info.isHidden();
}

void DeleteIfExists(const QString& path)
{
    if (FileExists(path))
        QFile::remove(path);
}

} // namespace sauvnet
