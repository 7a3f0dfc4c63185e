#include "transfer/LocalCause.h"

#include "core/SystemErrorText.h"
#include "core/TextRules.h"
#include "core/WriteProbe.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sauvnet {

QString FolderWriteCause(const QString& folder)
{
    const QString shown = PrintableText(QDir::toNativeSeparators(folder));
    if (const int error = FolderWriteError(folder); error != 0)
        return QStringLiteral("Le dossier %1 ne peut pas être écrit : %2.").arg(shown, SystemErrorText(error));
    return QStringLiteral("Dossier concerné : %1").arg(shown);
}

namespace {

// Why the folder cannot be opened, or the name in it looked up; 0 when both can, or when
// the folder or the file is simply not there.
int folderReadError(const QString& folder, const QString& name)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    ::close(fd);
    struct stat sb;
    if (::stat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &sb) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

} // namespace

QString FolderReadCause(const QString& folder, const QString& name)
{
    const int error = folderReadError(folder, name);
    if (error == 0)
        return {};
    return QStringLiteral("Le dossier %1 ne peut pas être lu : %2.")
        .arg(PrintableText(QDir::toNativeSeparators(folder)), SystemErrorText(error));
}

} // namespace sauvnet
