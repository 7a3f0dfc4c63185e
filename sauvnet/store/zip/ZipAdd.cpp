/*
 * Builds a zip archive from the files that ListFolderFiles matched, encrypting them when a
 * password is given. ZipAdd checks the listing first, then chooses the libzip method from the
 * password and the encryption, and hands off to writeArchive. writeMembers then plans which files
 * pass through the multi-threaded DeflatePipeline and which are stored as read. It creates one
 * MemberSealer and one ArchiveWriter, and adds the members strictly in list order, drawing one
 * seal per member and advancing the meter by the same weights that setTotal summed. A failure is
 * turned into a ZipStatus, and every early return tells the growing archive that the add failed.
 */
#include "store/zip/AesKeyPool.h"
#include "store/zip/ArchiveWriter.h"
#include "store/zip/DeflatePipeline.h"
#include "store/zip/FolderFiles.h"
#include "store/zip/GrowingArchive.h"
#include "store/zip/MemberSealer.h"
#include "store/zip/PackedMember.h"
#include "store/zip/ProgressMeter.h"
#include "store/zip/StoredMember.h"
#include "store/zip/ZipArchive.h"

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

// Only this much of each file is test-compressed, so the probe's cost stays bounded however large
// the file is.
constexpr qint64 kProbeBytes = 128 * 1024;

// Scans, PDFs and pictures, already compressed, would cost a deflate for no gain: a file
// whose first block deflates by less than 3 % at the fastest level is stored as it is.
bool worthDeflating(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened here, or is under 4096 bytes, counts as worth deflating, so the
    // probe never chooses storage for it.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4096)
        return true;
    const QByteArray head = file.read(kProbeBytes);
    // compressBound is the worst case for this input, so compress2 cannot run out of room; on
    // success it overwrites packed with the real compressed size.
    uLongf packed = compressBound(uLong(head.size()));
    QByteArray out(qsizetype(packed), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &packed, reinterpret_cast<const Bytef*>(head.constData()),
                  uLong(head.size()), Z_BEST_SPEED)
        != Z_OK)
        return true;
    // For a 100000-byte head the limit is 97000: packed to 96000 it is deflated; packed to 97500
    // it is stored.
    return double(packed) < 0.97 * double(head.size());
}

// packed lists the pipeline's files in list order; pipelineFile is indexed like the listed files
// and points into packed.
struct Plan {
    QList<DeflatePipeline::File> packed;
    QList<int> pipelineFile; // per file: its number in the pipeline, or -1 when stored
};

// AES members all go through the pipeline, in stored blocks when they do not compress.
Plan plan(const QList<ListedFile>& files, zip_uint16_t method, ZipStorage storage)
{
    Plan result;
    result.pipelineFile.reserve(files.size());
    for (const ListedFile& file : files) {
        // DeflateAll skips the probe entirely, so no file is read twice.
        const bool deflate = storage == ZipStorage::DeflateAll || worthDeflating(file.path);
        const bool inPipeline = deflate || method == ZIP_EM_AES_256;
        // With files A (compresses) and B (does not): without AES pipelineFile is [0, -1] and
        // packed holds A; with AES it is [0, 1], and B is marked for stored blocks.
        result.pipelineFile.append(inPipeline ? int(result.packed.size()) : -1);
        if (inPipeline)
            result.packed.append({&file, !deflate});
    }
    return result;
}

// A member's weight in the progress, besides its bytes: many small files take time too.
constexpr quint64 kMemberWeight = 4096;

// The total counts each file's size plus kMemberWeight, the same amounts writeMembers advances by.
// For example, files of 0, 10000 and 1 bytes give 10001 + 3 × 4096 = 22289.
void setTotal(ProgressMeter& meter, const QList<ListedFile>& files)
{
    quint64 total = 0;
    for (const ListedFile& file : files)
        total += quint64(file.size) + kMemberWeight;
    meter.setTotal(total);
}

// Any method other than AES-256 and traditional, ZIP_EM_NONE included, writes an unencrypted
// record.
MemberRecord::Cipher cipher(zip_uint16_t method)
{
    switch (method) {
    case ZIP_EM_AES_256: return MemberRecord::Cipher::Aes256;
    case ZIP_EM_TRAD_PKWARE: return MemberRecord::Cipher::Traditional;
    default: return MemberRecord::Cipher::None;
    }
}

// Members are made one at a time: AES ones and those that compress come deflated from the
// pipeline, the others are stored as they are.
bool addMember(ArchiveWriter& writer, QStringView name, const ListedFile& file, int pipelineFile,
               DeflatePipeline& pipeline, MemberSealer& sealer, ProgressMeter& meter, ZipFault& fault)
{
    const MemberRecord::Cipher kind = cipher(sealer.method());
    // sealer.next() is drawn once per member, in list order, matching the count the sealer was
    // built for.
    if (pipelineFile >= 0) {
        PackedMember member(pipeline, pipelineFile, sealer.next(), fault);
        return writer.add(name, file, kind, true, member, meter);
    }
    StoredMember member(file, sealer.next(), fault);
    return writer.add(name, file, kind, false, member, meter);
}

bool writeMembers(const QString& archivePath, const FolderFiles& found, const QByteArray& password, zip_uint16_t method,
                  ZipStorage storage, ProgressMeter& meter, GrowingArchive* growing, ZipFault& fault)
{
    const QList<ListedFile>& files = found.files;
    const Plan members = plan(files, method, storage);
    MemberSealer sealer(password, method, files.size());
    DeflatePipeline pipeline(members.packed, kDeflateLevel, QThread::idealThreadCount());
    ArchiveWriter writer(archivePath, growing, files.size());
    setTotal(meter, files);
    bool written = writer.begin();
    // The loop stops at the first member that fails; the meter still advances for that member.
    for (qsizetype i = 0; written && i < files.size(); ++i) {
        written =
            addMember(writer, found.name(files[i]), files[i], members.pipelineFile[i], pipeline, sealer, meter, fault);
        meter.advance(quint64(files[i].size) + kMemberWeight);
    }
    // The archive is finished only when every member was written.
    written = written && writer.finish();
    // A fault that a member already recorded, such as an unreadable or changed file, is kept. Only
    // when there is none does the writer's errno become an ArchiveUnwritable fault on the archive
    // path.
    if (!written && fault.kind == ZipFault::Kind::None && writer.archiveError() != 0)
        fault = {ZipFault::Kind::ArchiveUnwritable, archivePath, writer.archiveError()};
    return written;
}

ZipStatus writeArchive(const QString& archivePath, const FolderFiles& found, const QByteArray& password,
                       zip_uint16_t method, ZipStorage storage, ProgressMeter& meter, GrowingArchive* growing,
                       ZipFault& fault)
{
    if (writeMembers(archivePath, found, password, method, storage, meter, growing, fault))
        return ZipStatus::Ok;
    // Cancellation is checked before the fault, so a cancelled add reports Cancelled whatever
    // fault it left behind.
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
    // A failure with no fault recorded also ends here as WriteFailed.
    return ZipStatus::WriteFailed;
}

zip_uint16_t method(const QString& password, ZipEncryption encryption)
{
    // An empty password means no encryption, whatever encryption was asked for.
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
    // Every early return goes through stop, so a reader of the growing archive always hears of the
    // failure.
    const auto stop = [growing](ZipAddResult result) {
        if (growing)
            growing->failed();
        return result;
    };
    const FolderFiles found = ListFolderFiles(pathPattern, archivePath);
    // The checks run in this order: a listing fault wins over refused names, and refused names win
    // over an empty match.
    if (found.fault.kind != ZipFault::Kind::None)
        return stop({ZipStatus::ReadFailed, {}, {}, found.fault});
    if (!found.refused.isEmpty())
        return stop({ZipStatus::UnsafeNames, {}, found.refused, {}});
    if (found.files.isEmpty())
        return stop({ZipStatus::NoMatch, {}, {}, {}});
    ZipFault fault;
    // The method is chosen from the QString password, but the ciphers receive its ToAnsi bytes.
    const ZipStatus status = writeArchive(archivePath, found, ToAnsi(password), method(password, encryption), storage,
                                          meter, growing, fault);
    if (status != ZipStatus::Ok)
        return stop({status, {}, {}, fault});
    meter.report(100);
    ZipAddResult result;
    result.members.reserve(found.files.size());
    // The names are reported in listed order, the order the members were written.
    for (const ListedFile& file : found.files)
        result.members.append(found.name(file).toString());
    return result;
}

} // namespace sauvnet
