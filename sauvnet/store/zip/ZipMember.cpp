/*
 * Reads one password-protected member of an archive, either into memory up to a size cap or into a
 * target file written through DurableFile. Both paths open a ZipReader, look the member up with
 * findOne (its own letter case first, else the only case-insensitive match) and stop with NoMatch
 * or Unprotected before any byte is read. The password goes through ToAnsi, and ZipReader::read
 * hands the member's bytes in chunks to a lambda that appends them to a buffer or writes them to
 * the file.
 */
#include "store/zip/ProgressMeter.h"
#include "store/zip/ZipArchive.h"
#include "store/zip/ZipReader.h"

#include "core/Codec.h"
#include "core/DurableFile.h"

namespace sauvnet {

namespace {

struct Found {
    ZipStatus status = ZipStatus::Ok;
    std::optional<ZipReader::Member> member;
};

// NoMatch covers both a missing name and several names that match only without regard to case; a
// member that exists but has no cipher is Unprotected.
Found findProtected(const ZipReader& reader, const QString& name)
{
    const std::optional<ZipReader::Member> member = reader.findOne(name);
    if (!member)
        return {ZipStatus::NoMatch, {}};
    if (!member->encrypted)
        return {ZipStatus::Unprotected, {}};
    return {ZipStatus::Ok, member};
}

} // namespace

ZipMemberBytes ZipReadMember(const QString& archivePath, const QString& password, const QString& name, qint64 maxBytes)
{
    ZipReader reader;
    if (const ZipStatus status = reader.open(archivePath); status != ZipStatus::Ok)
        return {status, {}};
    const Found found = findProtected(reader, name);
    if (found.status != ZipStatus::Ok)
        return {found.status, {}};
    // The declared size is checked up front, and read() never passes more than it declares, so the
    // buffer cannot outgrow maxBytes.
    if (found.member->size > quint64(maxBytes))
        return {ZipStatus::CannotDecompress, {}};
    ZipMemberBytes result;
    ProgressMeter meter({});
    result.status = reader.read(
        *found.member, ToAnsi(password),
        [&result](const char* data, qint64 size) {
            result.bytes.append(data, size);
            return true;
        },
        meter);
    // A failed read leaves no partial bytes behind for the caller.
    if (result.status != ZipStatus::Ok)
        result.bytes.clear();
    return result;
}

ZipStatus ZipExtractMember(const QString& archivePath, const QString& password, const QString& name,
                           const QString& targetFile, const ZipProgress& progress, const ZipCancel& cancelled)
{
    ProgressMeter meter(progress, cancelled);
    // Reported before the archive is opened, so the caller sees a start even when opening fails.
    meter.report(0);
    ZipReader reader;
    if (const ZipStatus status = reader.open(archivePath); status != ZipStatus::Ok)
        return status;
    const Found found = findProtected(reader, name);
    if (found.status != ZipStatus::Ok)
        return found.status;
    // The declared size is the total that the meter's advances are measured against.
    meter.setTotal(found.member->size);
    DurableFile out(targetFile);
    if (!out.open())
        return ZipStatus::WriteFailed;
    const ZipStatus status = reader.read(
        *found.member, ToAnsi(password),
        [&out](const char* data, qint64 size) {
            return out.write({data, size});
        },
        meter);
    // On failure the file is returned without commit().
    if (status != ZipStatus::Ok)
        return status;
    if (!out.commit())
        return ZipStatus::WriteFailed;
    // 100 is reported only once the file has been committed.
    meter.report(100);
    return ZipStatus::Ok;
}

} // namespace sauvnet
