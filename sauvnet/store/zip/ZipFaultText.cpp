/*
 * Turns a ZipFault into one French sentence. A file to archive is named relative to the folder,
 * and folders and the archive's folder by native path. Every name passes through PrintableText,
 * and the system's text for fault.error is appended where an errno applies.
 */
#include "store/zip/ZipArchive.h"

#include "core/SystemErrorText.h"
#include "core/TextRules.h"

#include <QDir>
#include <QFileInfo>

namespace sauvnet {

namespace {

QString nameIn(const QString& path, const QString& folder)
{
    // For folder /a and path /a/b.txt this gives "b.txt".
    return PrintableText(QDir(folder).relativeFilePath(path));
}

QString nativeFolder(const QString& path)
{
    return PrintableText(QDir::toNativeSeparators(path));
}

} // namespace

QString ZipFaultText(const ZipFault& fault, const QString& folder)
{
    // The error text is built for every kind, but FileChanged carries error 0 and leaves it out.
    const QString why = SystemErrorText(fault.error);
    switch (fault.kind) {
    case ZipFault::Kind::None: break;
    case ZipFault::Kind::FolderUnreadable:
        return QStringLiteral("Le dossier %1 n'a pas pu être lu : %2.").arg(nativeFolder(fault.path), why);
    case ZipFault::Kind::FileUnreadable:
        return QStringLiteral("Le fichier '%1' n'a pas pu être lu : %2.").arg(nameIn(fault.path, folder), why);
    case ZipFault::Kind::FileChanged:
        return QStringLiteral("Le fichier '%1' a été modifié pendant sa compression : fermez le programme qui "
                              "l'utilise, puis recommencez.")
            .arg(nameIn(fault.path, folder));
    case ZipFault::Kind::ArchiveUnwritable: {
        const QFileInfo archive(fault.path);
        return QStringLiteral("Le fichier %1 n'a pas pu être écrit dans le dossier %2 : %3.")
            .arg(PrintableText(archive.fileName()), nativeFolder(archive.absolutePath()), why);
    }
    }
    // Kind None yields an empty string.
    return QString();
}

} // namespace sauvnet
