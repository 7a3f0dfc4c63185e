#include "ItemList.h"
#include "ProgressMeter.h"
#include "ZipArchive.h"

#include "sauvnet/startup/Codec.h"

#include <QDir>
#include <QFileInfo>
#include <zip.h>

namespace {

// The level that "zip -e" uses by default: what the installations in service produce.
constexpr zip_uint32_t kDeflateLevel = 6;

struct PathPattern {
    QString folder;
    QString namePattern;
};

PathPattern SplitPattern(const QString& pathPattern)
{
    QString path = QDir::fromNativeSeparators(pathPattern.trimmed());
    path.remove(u'"');
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {QStringLiteral("."), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// The folder's own regular files whose names match, the archive being built excepted.
QFileInfoList MatchingFiles(const QString& pathPattern, const QString& archivePath)
{
    const PathPattern pattern = SplitPattern(pathPattern);
    const QString archive = QFileInfo(archivePath).absoluteFilePath();
    const ItemList items(pattern.namePattern);
    QFileInfoList files;
    const QDir folder(pattern.folder);
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (items.matches(file.fileName()) && file.absoluteFilePath() != archive)
            files.append(file);
    return files;
}

bool AddFile(zip_t* archive, const QFileInfo& file, const QByteArray& password, zip_uint16_t method)
{
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(file.absoluteFilePath()).constData(), 0, 0);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, file.fileName().toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(archive, quint64(index), ZIP_CM_DEFLATE, kDeflateLevel) == 0
        && zip_file_set_encryption(archive, quint64(index), method, password.constData()) == 0;
}

void OnProgress(zip_t*, double fraction, void* meter)
{
    static_cast<ProgressMeter*>(meter)->reportFraction(fraction);
}

// libzip writes a temporary file beside the archive and renames it over archivePath only
// when everything was written; on failure the discard removes that temporary file.
ZipStatus WriteArchive(const QString& archivePath, const QFileInfoList& files, const QByteArray& password,
                       zip_uint16_t method, ProgressMeter& meter)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return ZipStatus::WriteFailed;
    for (const QFileInfo& file : files) {
        if (!AddFile(archive, file, password, method)) {
            zip_discard(archive);
            return ZipStatus::WriteFailed;
        }
    }
    zip_register_progress_callback_with_state(archive, 0.01, OnProgress, nullptr, &meter);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return ZipStatus::WriteFailed;
    }
    return ZipStatus::Ok;
}

} // namespace

ZipStatus ZipAdd(const QString& archivePath, const QString& pathPattern, const QString& password,
                 ZipEncryption encryption, const ZipProgress& progress)
{
    ProgressMeter meter(progress);
    meter.report(0);
    const QFileInfoList files = MatchingFiles(pathPattern, archivePath);
    if (files.isEmpty())
        return ZipStatus::NoMatch;
    const zip_uint16_t method = password.isEmpty() ? ZIP_EM_NONE
        : encryption == ZipEncryption::Aes256   ? ZIP_EM_AES_256
                                                : ZIP_EM_TRAD_PKWARE;
    const ZipStatus status = WriteArchive(archivePath, files, toAnsi(password), method, meter);
    if (status == ZipStatus::Ok)
        meter.report(100);
    return status;
}
