/*
 * Extracts selected members into a staging folder, then commits them into the destination all at
 * once, and counts matching members. ZipExtract checks in a set order before anything is written:
 * open, match, every member encrypted, password, staging folder valid, room for the plain sizes.
 * It then extracts every member into the staging folder and commits them with their modes. The
 * meter's total is the sum of the members' plain sizes.
 */
#include "store/zip/ItemList.h"
#include "store/zip/ProgressMeter.h"
#include "store/zip/StagingFolder.h"
#include "store/zip/ZipArchive.h"
#include "store/zip/ZipReader.h"

#include "core/Codec.h"

namespace sauvnet {

namespace {

quint64 totalSize(const ZipReader::Members& members)
{
    quint64 total = 0;
    for (const ZipReader::Member* member : members)
        total += member->size;
    return total;
}

ZipStatus stageMembers(const ZipReader& reader, const ZipReader::Members& members, const QByteArray& password,
                       const StagingFolder& staging, ProgressMeter& meter)
{
    const quint64 total = totalSize(members);
    // A negative free-space figure is clamped to 0, so any nonzero total is then DiskFull; an
    // empty total of 0 always passes.
    if (total > quint64(qMax<qint64>(staging.bytesAvailable(), 0)))
        return ZipStatus::DiskFull;
    meter.setTotal(total);
    // Each member goes to the staged file for its own name.
    const auto target = [&staging](const ZipReader::Member& member) { return staging.stagedFile(member.name); };
    return reader.extractAll(members, password, target, meter, ZipReader::Sync::ByCaller);
}

// The commit receives each member's name with its stored mode.
QList<StagingFolder::File> stagedFiles(const ZipReader::Members& members)
{
    QList<StagingFolder::File> files;
    files.reserve(members.size());
    for (const ZipReader::Member* member : members)
        files.append({member->name, member->mode});
    return files;
}

} // namespace

ZipStatus ZipExtract(const QString& archivePath, const QString& password, const QString& itemList,
                     const QString& destination, const ZipProgress& progress, const QString& journalPath,
                     const ZipCancel& cancelled)
{
    ProgressMeter meter(progress, cancelled);
    meter.report(0);
    ZipReader reader;
    // The status from open is returned unchanged.
    if (const ZipStatus status = reader.open(archivePath); status != ZipStatus::Ok)
        return status;
    const ZipReader::Members members = reader.select(ItemList(itemList));
    if (members.isEmpty())
        return ZipStatus::NoMatch;
    if (!AllEncrypted(members))
        return ZipStatus::Unprotected;
    // The password is converted once, and the same bytes serve both the check and the extraction.
    const QByteArray key = ToAnsi(password);
    // The password is checked before the StagingFolder is built, so a wrong password returns
    // before any staging folder exists.
    if (const ZipStatus status = reader.checkPassword(key); status != ZipStatus::Ok)
        return status;
    StagingFolder staging(destination, journalPath);
    if (!staging.isValid())
        return ZipStatus::WriteFailed;
    if (const ZipStatus status = stageMembers(reader, members, key, staging, meter); status != ZipStatus::Ok)
        return status;
    // A failed commit reports WriteFailed.
    if (!staging.commit(stagedFiles(members)))
        return ZipStatus::WriteFailed;
    meter.report(100);
    return ZipStatus::Ok;
}

ZipRecovery ZipRecoverExtraction(const QString& journalPath)
{
    return StagingFolder::recover(journalPath);
}

// Counting needs no password: a failed open returns its status with a count of 0.
ZipCountResult ZipCount(const QString& archivePath, const QString& itemList)
{
    ZipReader reader;
    if (const ZipStatus status = reader.open(archivePath); status != ZipStatus::Ok)
        return {status, 0};
    return {ZipStatus::Ok, int(reader.select(ItemList(itemList)).size())};
}

} // namespace sauvnet
