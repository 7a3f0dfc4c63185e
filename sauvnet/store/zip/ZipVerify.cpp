#include "ProgressMeter.h"
#include "ZipArchive.h"
#include "ZipReader.h"

#include "sauvnet/startup/Codec.h"

namespace {

bool SameNames(const QList<ZipReader::Member>& members, QStringList expected)
{
    QStringList names;
    for (const ZipReader::Member& member : members)
        names.append(member.name);
    names.sort();
    expected.sort();
    return names == expected;
}

} // namespace

ZipStatus ZipVerify(const QString& archivePath, const QString& password, const QStringList& members)
{
    ZipReader reader;
    if (const ZipStatus status = reader.open(archivePath); status != ZipStatus::Ok)
        return status;
    if (!SameNames(reader.members(), members))
        return ZipStatus::CannotDecompress;
    if (!AllEncrypted(reader.members()))
        return ZipStatus::Unprotected;
    const QByteArray key = toAnsi(password);
    ProgressMeter meter({});
    const auto discard = [](const char*, qint64) { return true; };
    for (const ZipReader::Member& member : reader.members())
        if (const ZipStatus status = reader.read(member, key, discard, meter); status != ZipStatus::Ok)
            return status;
    return ZipStatus::Ok;
}
