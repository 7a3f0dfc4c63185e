#include "store/zip/AesKeyPool.h"
#include "store/zip/ProgressMeter.h"
#include "store/zip/ZipArchive.h"
#include "store/zip/ZipReader.h"

#include "core/Codec.h"

#include <QThread>
#include <algorithm>
#include <functional>
#include <future>

namespace sauvnet {

namespace {

constexpr int kMaxReaders = 4;

class Discard : public ZipReader::Output {
public:
    bool write(const char*, qint64) override { return true; }
};

bool sameNames(const QList<ZipReader::Member>& members, QStringList expected)
{
    if (members.size() != expected.size())
        return false;
    QStringList names;
    names.reserve(members.size());
    for (const ZipReader::Member& member : members)
        names.append(member.name);
    names.sort();
    expected.sort();
    return names == expected;
}

// Members dealt out largest first to the least loaded reader, so that each reader has
// about the same number of bytes to decrypt and inflate.
QList<ZipReader::Members> deal(ZipReader::Members members, int readers)
{
    std::sort(members.begin(), members.end(), [](const auto* a, const auto* b) { return a->size > b->size; });
    QList<ZipReader::Members> shares(readers);
    QList<quint64> loads(readers, 0);
    for (const ZipReader::Member* member : members) {
        const auto least = std::min_element(loads.begin(), loads.end()) - loads.begin();
        shares[least].append(member);
        loads[least] += member->size;
    }
    return shares;
}

ZipStatus readAll(const ZipReader& reader, const QByteArray& key, const ZipReader::Members& share,
                  const ZipCancel& cancelled)
{
    ProgressMeter meter({}, cancelled);
    return reader.readAll(
        share, key, [](const ZipReader::Member&) { return std::make_unique<Discard>(); }, meter);
}

} // namespace

ZipStatus ZipVerify(const QString& archivePath, const QString& password, const QStringList& members,
                    const ZipCancel& cancelled)
{
    ZipReader reader;
    if (const ZipStatus status = reader.open(archivePath); status != ZipStatus::Ok)
        return status;
    if (!sameNames(reader.members(), members))
        return ZipStatus::CannotDecompress;
    if (!AllEncrypted(reader.all()))
        return ZipStatus::Unprotected;
    const QByteArray key = ToAnsi(password);
    // The password's check on several members first: one member's check lets a wrong
    // password through one time in 256, and its data would then read as damaged.
    if (const ZipStatus status = reader.checkPassword(key); status != ZipStatus::Ok)
        return status;
    // The readers share the one directory read above, each reading its own members.
    const int readers = std::clamp(QThread::idealThreadCount(), 1, kMaxReaders);
    reader.shareMemoryWith(readers);
    const QList<ZipReader::Members> shares = deal(reader.all(), readers);
    std::vector<std::future<ZipStatus>> results;
    for (const ZipReader::Members& share : shares)
        if (!share.isEmpty())
            results.push_back(
                std::async(std::launch::async, readAll, std::cref(reader), key, std::cref(share), cancelled));
    ZipStatus verdict = ZipStatus::Ok;
    for (std::future<ZipStatus>& result : results)
        if (const ZipStatus status = result.get(); verdict == ZipStatus::Ok)
            verdict = status;
    ForgetRememberedAesKeys(); // the writer's, kept for this test only
    return verdict;
}

ZipCountResult ZipVerifyWhole(const QString& archivePath, const QString& password, const ZipCancel& cancelled)
{
    QStringList names;
    {
        ZipReader reader;
        if (const ZipStatus status = reader.open(archivePath); status != ZipStatus::Ok)
            return {status, 0};
        names.reserve(reader.members().size());
        for (const ZipReader::Member& member : reader.members())
            names.append(member.name);
    }
    return {ZipVerify(archivePath, password, names, cancelled), int(names.size())};
}

} // namespace sauvnet
