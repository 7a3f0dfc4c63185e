#include "store/zip/AesKeyPool.h"
#include "store/zip/ArchiveFileSource.h"
#include "store/zip/DeflatePipeline.h"
#include "store/zip/FolderFiles.h"
#include "store/zip/GrowingArchive.h"
#include "store/zip/PackedMember.h"
#include "store/zip/ProgressMeter.h"
#include "store/zip/StoredMember.h"
#include "store/zip/ZipArchive.h"
#include "store/zip/ZipHandle.h"

#include "core/Codec.h"
#include "core/SystemErrorText.h"

#include <QFile>
#include <QThread>
#include <zip.h>
#include <zlib.h>

namespace sauvnet {

namespace {

// The level that "zip -e" uses by default: what the installations in service produce.
constexpr int kDeflateLevel = 6;

constexpr qint64 kProbeBytes = 128 * 1024;

// Scans, PDFs and pictures, already compressed, would cost a deflate for no gain: a file
// whose first block deflates by less than 3 % at the fastest level is stored as it is.
bool worthDeflating(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4096)
        return true;
    const QByteArray head = file.read(kProbeBytes);
    uLongf packed = compressBound(uLong(head.size()));
    QByteArray out(qsizetype(packed), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &packed, reinterpret_cast<const Bytef*>(head.constData()),
                  uLong(head.size()), Z_BEST_SPEED)
        != Z_OK)
        return true;
    return double(packed) < 0.97 * double(head.size());
}

// The member's index, or -1; the archive owns the source from then on.
zip_int64_t addSource(zip_t* archive, const FolderFiles::File& file, zip_source_t* made)
{
    ZipSource source(made);
    if (!source)
        return -1;
    const zip_int64_t index =
        zip_file_add(archive, file.name.toUtf8().constData(), source.get(), ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index >= 0)
        source.release();
    return index;
}

// Traditional (or unencrypted) members of files that do not compress are stored,
// encrypted by libzip as they are read.
bool addStored(zip_t* archive, const FolderFiles::File& file, const QByteArray& password, zip_uint16_t method,
               ZipFault& fault)
{
    const zip_int64_t index =
        addSource(archive, file, MemberSource::make(archive, new StoredMember(file.listed, fault)));
    if (index < 0)
        return false;
    return zip_set_file_compression(archive, quint64(index), ZIP_CM_STORE, 0) == 0
           && zip_file_set_encryption(archive, quint64(index), method, password.constData()) == 0;
}

// How each member is enciphered: one seal per member, its AES keys derived ahead.
class Sealer {
public:
    Sealer(const QByteArray& password, zip_uint16_t method)
        : m_password(password), m_method(method),
          m_pool(method == ZIP_EM_AES_256
                     ? std::make_unique<AesKeyPool>(password, QThread::idealThreadCount(), AesKeyPool::Remember::Yes)
                     : nullptr)
    {
    }
    zip_uint16_t method() const { return m_method; }
    // Called once per member, in the order they are written.
    std::unique_ptr<MemberSeal> next()
    {
        if (m_method == ZIP_EM_TRAD_PKWARE)
            return std::make_unique<TraditionalSeal>(m_password);
        if (!m_pool)
            return nullptr;
        const AesKeys::Salt salt = NewAesSalt();
        return std::make_unique<AesSeal>(*m_pool, m_pool->add(salt), salt);
    }

private:
    QByteArray m_password;
    zip_uint16_t m_method;
    std::unique_ptr<AesKeyPool> m_pool;
};

// The others arrive deflated by the pipeline and are enciphered on the way; libzip then
// only copies them.
bool addPacked(zip_t* archive, const FolderFiles::File& file, DeflatePipeline& pipeline, int pipelineFile,
               Sealer& sealer, ZipFault& fault)
{
    const zip_int64_t index = addSource(
        archive, file, MemberSource::make(archive, new PackedMember(pipeline, pipelineFile, sealer.next(), fault)));
    if (index < 0)
        return false;
    if (sealer.method() == ZIP_EM_NONE)
        return true;
    return zip_file_set_encryption(archive, quint64(index), sealer.method(), nullptr) == 0;
}

struct Plan {
    QList<DeflatePipeline::File> packed;
    QList<int> pipelineFile; // per file: its number in the pipeline, or -1 when stored by libzip
};

// AES members all go through the pipeline, in stored blocks when they do not compress.
Plan plan(const QList<FolderFiles::File>& files, zip_uint16_t method, ZipStorage storage)
{
    Plan result;
    for (const FolderFiles::File& file : files) {
        const bool deflate = storage == ZipStorage::DeflateAll || worthDeflating(file.listed.path);
        const bool inPipeline = deflate || method == ZIP_EM_AES_256;
        result.pipelineFile.append(inPipeline ? int(result.packed.size()) : -1);
        if (inPipeline)
            result.packed.append({file.listed, !deflate});
    }
    return result;
}

void onProgress(zip_t*, double fraction, void* meter)
{
    static_cast<ProgressMeter*>(meter)->reportFraction(fraction);
}

int onCancel(zip_t*, void* meter)
{
    return static_cast<ProgressMeter*>(meter)->cancelled() ? 1 : 0;
}

// The archive is written into a temporary file beside archivePath and renamed over it only
// when everything was written (ArchiveFileSource.h); the handle's discard, on every other
// path, removes that temporary file.
ZipHandle newArchive(const QString& archivePath, GrowingArchive* growing)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* file = NewArchiveFileSource(archivePath, growing, &error);
    ZipHandle archive(file ? zip_open_from_source(file, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr);
    if (file && !archive)
        zip_source_free(file);
    zip_error_fini(&error);
    return archive;
}

// The archive file's own failure, when no member's explains it.
void noteArchiveFault(zip_t* archive, const QString& archivePath, ZipFault& fault)
{
    const zip_error_t* error = zip_get_error(archive);
    const int code = zip_error_code_zip(error);
    const bool archiveFile =
        code == ZIP_ER_WRITE || code == ZIP_ER_TMPOPEN || code == ZIP_ER_RENAME || code == ZIP_ER_CLOSE;
    if (fault.kind == ZipFault::Kind::None && archiveFile)
        fault = {ZipFault::Kind::ArchiveUnwritable, archivePath, zip_error_code_system(error)};
}

bool writeMembers(const QString& archivePath, const QList<FolderFiles::File>& files, const QByteArray& password,
                  zip_uint16_t method, ZipStorage storage, ProgressMeter& meter, GrowingArchive* growing,
                  ZipFault& fault)
{
    const Plan members = plan(files, method, storage);
    // Declared before the archive, so that it outlives the seals that take keys from it.
    Sealer sealer(password, method);
    // Declared before the archive, so that it outlives the sources that take from it.
    DeflatePipeline pipeline(members.packed, kDeflateLevel, QThread::idealThreadCount());
    ZipHandle archive = newArchive(archivePath, growing);
    if (!archive)
        return false;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const int pipelineFile = members.pipelineFile[i];
        const bool added = pipelineFile >= 0 ? addPacked(archive.get(), files[i], pipeline, pipelineFile, sealer, fault)
                                             : addStored(archive.get(), files[i], password, method, fault);
        if (!added)
            return false;
    }
    zip_register_progress_callback_with_state(archive.get(), 0.01, onProgress, nullptr, &meter);
    zip_register_cancel_callback_with_state(archive.get(), onCancel, nullptr, &meter);
    if (zip_close(archive.get()) != 0) {
        noteArchiveFault(archive.get(), archivePath, fault);
        return false;
    }
    archive.release(); // closed and freed by zip_close
    return true;
}

ZipStatus writeArchive(const QString& archivePath, const QList<FolderFiles::File>& files, const QByteArray& password,
                       zip_uint16_t method, ZipStorage storage, ProgressMeter& meter, GrowingArchive* growing,
                       ZipFault& fault)
{
    if (writeMembers(archivePath, files, password, method, storage, meter, growing, fault))
        return ZipStatus::Ok;
    if (meter.cancelled())
        return ZipStatus::Cancelled;
    switch (fault.kind) {
    case ZipFault::Kind::None: break;
    case ZipFault::Kind::FolderUnreadable:
    case ZipFault::Kind::FileUnreadable:
    case ZipFault::Kind::FileChanged: return ZipStatus::ReadFailed;
    case ZipFault::Kind::ArchiveUnwritable:
        return IsNoRoomError(fault.error) ? ZipStatus::DiskFull : ZipStatus::WriteFailed;
    }
    return ZipStatus::WriteFailed;
}

zip_uint16_t method(const QString& password, ZipEncryption encryption)
{
    if (password.isEmpty())
        return ZIP_EM_NONE;
    return encryption == ZipEncryption::Aes256 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
}

} // namespace

ZipAddResult ZipAdd(const QString& archivePath, const QString& pathPattern, const QString& password,
                    ZipEncryption encryption, const ZipProgress& progress, const ZipCancel& cancelled,
                    GrowingArchive* growing, ZipStorage storage)
{
    ForgetRememberedAesKeys(); // those of an earlier archive
    ProgressMeter meter(progress, cancelled);
    meter.report(0);
    const auto stop = [growing](ZipAddResult result) {
        if (growing)
            growing->failed();
        return result;
    };
    const FolderFiles found = ListFolderFiles(pathPattern, archivePath);
    if (found.fault.kind != ZipFault::Kind::None)
        return stop({ZipStatus::ReadFailed, {}, {}, found.fault});
    if (!found.refused.isEmpty())
        return stop({ZipStatus::UnsafeNames, {}, found.refused, {}});
    if (found.files.isEmpty())
        return stop({ZipStatus::NoMatch, {}, {}, {}});
    ZipFault fault;
    const ZipStatus status = writeArchive(archivePath, found.files, ToAnsi(password), method(password, encryption),
                                          storage, meter, growing, fault);
    if (status != ZipStatus::Ok)
        return stop({status, {}, {}, fault});
    meter.report(100);
    ZipAddResult result;
    for (const FolderFiles::File& file : found.files)
        result.members.append(file.name);
    return result;
}

} // namespace sauvnet
