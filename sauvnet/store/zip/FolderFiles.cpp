#include "store/zip/FolderFiles.h"

#include "store/zip/ItemList.h"
#include "store/zip/MemberName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace sauvnet {

namespace {

namespace fs = std::filesystem;

struct PathPattern {
    QString folder;
    QString namePattern;
};

// The folder is taken as it is written, whatever characters it holds: a quote or a blank
// in it is part of its name, and only the last part is a pattern.
PathPattern splitPattern(const QString& pathPattern)
{
    const QString path = QDir::fromNativeSeparators(pathPattern);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {QStringLiteral("."), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// The entry's name as the rest of the program sees it, and whether that text gives the
// same bytes back (a name written in another encoding does not).
QString decodedName(const fs::path& entry, bool& faithful)
{
#ifdef Q_OS_WIN
    faithful = true;
    return QString::fromStdU16String(entry.filename().u16string());
#else
    const QByteArray raw = QByteArray::fromStdString(entry.filename().native());
    const QString name = QFile::decodeName(raw);
    faithful = QFile::encodeName(name) == raw;
    return name;
#endif
}

fs::path nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return fs::path(path.toStdU16String());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

FolderFiles ListFolderFiles(const QString& pathPattern, const QString& exclude)
{
    const PathPattern pattern = splitPattern(pathPattern);
    const ItemList items(pattern.namePattern);
    const QString excluded = QFileInfo(exclude).absoluteFilePath();
    FolderFiles result;
    // Joined by hand: QDir would take a name such as ":GUIDE" for a resource path.
    QString& folder = result.folder;
    folder = QDir(pattern.folder).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    std::error_code error;
    const fs::directory_iterator entries(nativePath(pattern.folder), error);
    if (error && error.value() != ENOENT)
        result.fault = {ZipFault::Kind::FolderUnreadable, folder, error.value()};
    if (error)
        return result;
    for (const fs::directory_entry& entry : entries) {
        bool faithful = true;
        const QString name = decodedName(entry.path(), faithful);
        QString path; // held for every file: no room to spare
        path.reserve(folder.size() + name.size());
        path.append(folder).append(name);
        std::error_code kindError;
        if (!items.matches(name) || path == excluded || entry.is_directory(kindError))
            continue;
        if (!faithful || !entry.is_regular_file(kindError) || !IsArchivableName(name)) {
            result.refused.append(name);
            continue;
        }
        ListedFile file;
        if (!file.take(path) && result.fault.kind == ZipFault::Kind::None)
            result.fault = {ZipFault::Kind::FileUnreadable, path, errno};
        result.files.append(file);
    }
    result.files.squeeze();
    // Every path starts with the folder: in the order of their names.
    const auto byName = [](const ListedFile& a, const ListedFile& b) { return a.path < b.path; };
    std::sort(result.files.begin(), result.files.end(), byName);
    result.refused.sort();
    return result;
}

} // namespace sauvnet
