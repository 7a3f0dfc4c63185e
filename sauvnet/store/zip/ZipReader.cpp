/*
 * Opens an archive, reads its central directory once into a checked list of members, then reads
 * members' bytes by one of three paths: its own traditional-cipher reader, its own AES reader, or
 * libzip for other ciphers and methods and whenever the password is empty. open() fills m_members
 * through readMembers(), and every later const method works from that list, handing out pointers
 * into it. libzip's handle is opened lazily on first need and used only under m_libzipLock.
 * readAll() reads libzip's members one by one as it meets them, then the AES group, then the
 * traditional group, and each group's memory comes from wholeBytes(), divided among the readers
 * set by shareMemoryWith().
 */
#include "store/zip/ZipReader.h"

#include "store/zip/AesRead.h"
#include "store/zip/CentralDirectory.h"
#include "store/zip/ItemList.h"
#include "store/zip/MemberMode.h"
#include "store/zip/MemberName.h"
#include "store/zip/ProgressMeter.h"
#include "store/zip/TraditionalCipher.h"
#include "store/zip/TraditionalRead.h"

#include "core/DurableFile.h"

#include <QFile>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <limits>
#include <zip.h>

namespace sauvnet {

namespace {

// The buffer size for libzip reads: 256 KiB per zip_fread call.
constexpr qint64 kChunk = 256 * 1024;
// A wrong password passes one member's traditional check byte 1 time in 256: sixteen
// members make that 2^-128. Every member read still checks its own.
constexpr int kPasswordTries = 16;
// Deflate cannot expand more than about 1032:1; anything beyond is a lie meant to
// exhaust the disk.
constexpr quint64 kMaxRatio = 1100;
// Lets small members pass the ratio check: a member with 0 packed bytes may still declare up to
// 4096 bytes.
constexpr quint64 kRatioSlack = 4096;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, FileCloser>;

// A missing and a wrong password both count as WrongPassword; every other libzip error is
// CannotDecompress.
ZipStatus readStatus(int zipError)
{
    return zipError == ZIP_ER_WRONGPASSWD || zipError == ZIP_ER_NOPASSWD ? ZipStatus::WrongPassword
                                                                         : ZipStatus::CannotDecompress;
}

// An empty password reaches libzip as nullptr rather than as an empty string.
const char* passwordOrNull(const QByteArray& password)
{
    return password.isEmpty() ? nullptr : password.constData();
}

// A folder entry must end in a separator and be empty; a name ending in '/' with a nonzero size
// goes through the member checks like any file.
bool isFolderEntry(const CentralEntry& entry)
{
    return (entry.name.endsWith(u'/') || entry.name.endsWith(u'\\')) && entry.size == 0;
}

// The first test keeps packedSize * kMaxRatio + kRatioSlack from overflowing. Example: 1000 packed
// bytes allow at most 1000 * 1100 + 4096 = 1,104,096 declared bytes.
bool plausible(const CentralEntry& entry)
{
    return entry.packedSize <= (std::numeric_limits<quint64>::max() - kRatioSlack) / kMaxRatio
           && entry.size <= entry.packedSize * kMaxRatio + kRatioSlack;
}

// The index is the central directory's, which libzip's zip_fopen_index_encrypted expects; any
// cipher other than ZIP_EM_NONE marks the member encrypted.
ZipReader::Member memberOf(const CentralEntry& entry, quint32 index)
{
    ZipReader::Member member;
    member.index = index;
    member.name = RestoredName(entry.name);
    member.size = entry.size;
    member.packedSize = entry.packedSize;
    member.localOffset = entry.localOffset;
    // An instant only, given to the file system: UTC spares a time zone look-up per member.
    member.modified = QDateTime::fromSecsSinceEpoch(entry.mtime, Qt::UTC);
    member.crc = entry.crc;
    member.compression = entry.compression;
    member.encryption = entry.encryption;
    member.flags = entry.flags;
    member.encrypted = entry.encryption != ZIP_EM_NONE;
    member.mode = RecordedMode(entry.system, entry.externalAttributes);
    return member;
}

// Holds the sink by reference, so it must not outlive it; read() creates and uses it within one
// call.
class SinkOutput : public ZipReader::Output {
public:
    explicit SinkOutput(const ZipReader::Sink& sink) : m_sink(sink) {}
    bool write(const char* data, qint64 size) override { return m_sink(data, size); }

private:
    const ZipReader::Sink& m_sink;
};

class FileOutput : public ZipReader::Output {
public:
    FileOutput(const QString& target, const QDateTime& modified, ZipReader::Sync sync)
        : m_file(target), m_modified(modified), m_sync(sync)
    {
    }
    // A new file only, readable by its owner alone until it is placed.
    bool open()
    {
        // NewOnly makes opening fail when the target already exists, so an extraction never
        // overwrites a file.
        return m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // A short write counts as a failure.
    bool write(const char* data, qint64 size) override { return m_file.write(data, size) == size; }
    bool close() override
    {
        if (m_modified.isValid())
            m_file.setFileTime(m_modified, QFileDevice::FileModificationTime);
        // ByCaller only flushes Qt's buffers; Now also calls SyncToDisk on the file.
        return m_sync == ZipReader::Sync::ByCaller ? m_file.flush() : SyncToDisk(m_file);
    }

private:
    QFile m_file;
    QDateTime m_modified;
    ZipReader::Sync m_sync;
};

} // namespace

ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;

ZipStatus ZipReader::open(const QString& archivePath)
{
    // The path is kept for libzip, which opens the archive by name later on.
    m_path = archivePath;
    if (!m_bytes.open(archivePath))
        return ZipStatus::CannotDecompress;
    return readMembers();
}

ZipStatus ZipReader::readMembers()
{
    // Counts every directory parse, so that tests can tell whether readers shared one.
    ++directoriesRead;
    QSet<QString> seen;
    quint32 index = 0;
    quint64 dataEnd = 0;
    // Called for each central entry. The index is taken before folder entries are skipped, so each
    // member keeps its position in the central directory even when folders are left out.
    const auto take = [&](const CentralEntry& entry) {
        const quint32 at = index++;
        if (isFolderEntry(entry))
            return true;
        Member member = memberOf(entry, at);
        // Two names that differ but land on one key are duplicates: the second one is refused.
        const QString key = LandingKey(member.name);
        if (member.name.isEmpty() || !plausible(entry) || seen.contains(key))
            return false;
        seen.insert(key);
        m_members.append(std::move(member));
        return true;
    };
    // When the directory read fails, the members taken so far are dropped, so a partial list never
    // remains.
    if (!ReadCentralDirectory(m_bytes, take, dataEnd)) {
        m_members.clear();
        return ZipStatus::CannotDecompress;
    }
    // The list lives as long as the reader, so spare capacity is released.
    m_members.squeeze();
    // dataEnd comes back from the directory read and bounds where member data may lie.
    m_bytes.setDataEnd(dataEnd);
    return ZipStatus::Ok;
}

// The pointers point into m_members and stay valid only as long as this reader does.
ZipReader::Members ZipReader::select(const ItemList& items) const
{
    Members selected;
    for (const Member& member : m_members)
        if (items.matches(member.name))
            selected.append(&member);
    return selected;
}

ZipReader::Members ZipReader::all() const
{
    Members every;
    every.reserve(m_members.size());
    for (const Member& member : m_members)
        every.append(&member);
    return every;
}

// An exact match returns at once. Otherwise only a single case-insensitive match counts: with
// members "A.dat" and "a.DAT", the name "a.dat" finds two loose matches and gives nullopt.
std::optional<ZipReader::Member> ZipReader::findOne(const QString& name) const
{
    std::optional<Member> found;
    int looseMatches = 0;
    for (const Member& member : m_members) {
        if (member.name == name)
            return member;
        // Only the first loose match is kept; later ones only raise the count.
        if (member.name.compare(name, Qt::CaseInsensitive) == 0 && ++looseMatches == 1)
            found = member;
    }
    return looseMatches == 1 ? found : std::nullopt;
}

// Walks the encrypted members until the seventeenth. Traditional ones are checked one by one, AES
// ones are gathered and checked together at the end, and the rest, or every member when the
// password is empty, go to libzip. The first failure is the result.
ZipStatus ZipReader::checkPassword(const QByteArray& password) const
{
    int tried = 0;
    Members aes;
    for (const Member& member : m_members) {
        if (!member.encrypted)
            continue;
        if (++tried > kPasswordTries)
            break;
        if (!password.isEmpty() && ReadsAes(member)) {
            aes.append(&member);
            continue;
        }
        const ZipStatus status = !password.isEmpty() && ReadsTraditionally(member)
                                     ? CheckTraditionalPassword(m_bytes, member, password)
                                     : libzipOpens(member, password);
        if (status != ZipStatus::Ok)
            return status;
    }
    // The AES members are checked only after every other member has passed.
    return aes.isEmpty() ? ZipStatus::Ok : CheckAesPassword(m_bytes, aes, password);
}

ZipStatus ZipReader::libzipOpens(const Member& member, const QByteArray& password) const
{
    // Serializes every use of the one libzip handle, including its lazy opening.
    const std::lock_guard lock(m_libzipLock);
    if (!m_zip) {
        int error = 0;
        // ZIP_CHECKCONS asks libzip to check the archive's consistency on opening; a failure here
        // is CannotDecompress, whatever the error.
        m_zip.reset(zip_open(QFile::encodeName(m_path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
        if (!m_zip)
            return ZipStatus::CannotDecompress;
    }
    // The member is opened only to test the password; ZipFile closes it on return.
    const ZipFile file(zip_fopen_index_encrypted(m_zip.get(), member.index, 0, passwordOrNull(password)));
    return file ? ZipStatus::Ok : readStatus(zip_error_code_zip(zip_get_error(m_zip.get())));
}

ZipStatus ZipReader::read(const Member& member, const QByteArray& password, const Sink& sink,
                          ProgressMeter& meter) const
{
    // Each call makes an output around the same sink, whatever the member.
    const auto output = [&sink](const Member&) { return std::make_unique<SinkOutput>(sink); };
    if (!password.isEmpty() && ReadsTraditionally(member))
        return ReadTraditional(m_bytes, {&member}, password, output, meter, wholeBytes(1));
    if (!password.isEmpty() && ReadsAes(member))
        return ReadAes(m_bytes, {&member}, password, output, meter, wholeBytes(1), 1);
    return readThroughLibzip(member, password, sink, meter);
}

// Members that only libzip reads (another cipher or method) are rare: they are read one
// thread at a time.
ZipStatus ZipReader::readThroughLibzip(const Member& member, const QByteArray& password, const Sink& sink,
                                       ProgressMeter& meter) const
{
    // Checks the password and creates the handle; the lock is taken again afterwards, since
    // libzipOpens() takes it itself.
    if (const ZipStatus status = libzipOpens(member, password); status != ZipStatus::Ok)
        return status;
    // Held for the whole read, so no two threads use libzip's handle at once.
    const std::lock_guard lock(m_libzipLock);
    ZipFile in(zip_fopen_index_encrypted(m_zip.get(), member.index, 0, passwordOrNull(password)));
    if (!in)
        return readStatus(zip_error_code_zip(zip_get_error(m_zip.get())));
    QByteArray buffer(kChunk, Qt::Uninitialized);
    quint64 done = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), quint64(buffer.size()));
        if (n < 0)
            return readStatus(zip_error_code_zip(zip_file_get_error(in.get())));
        if (n == 0)
            break;
        // Cancellation is checked once per chunk, before the chunk goes on.
        if (meter.cancelled())
            return ZipStatus::Cancelled;
        done += quint64(n);
        // Bytes past the declared size stop the read before they reach the sink.
        if (done > member.size)
            return ZipStatus::CannotDecompress;
        if (!sink(buffer.constData(), n))
            return ZipStatus::WriteFailed;
        meter.advance(quint64(n));
    }
    // A member shorter than it declares is CannotDecompress too.
    return done == member.size ? ZipStatus::Ok : ZipStatus::CannotDecompress;
}

ZipStatus ZipReader::readAll(const Members& members, const QByteArray& password, const OutputFor& outputFor,
                             ProgressMeter& meter) const
{
    Members sideBySide;
    Members aes;
    for (const Member* entry : members) {
        const Member& member = *entry;
        if (!password.isEmpty() && ReadsTraditionally(member)) {
            sideBySide.append(entry);
            continue;
        }
        if (!password.isEmpty() && ReadsAes(member)) {
            aes.append(entry);
            continue;
        }
        // libzip's members are read here, each with its output opened just before and closed just
        // after; a null output stops everything with WriteFailed.
        const std::unique_ptr<Output> output = outputFor(member);
        if (!output)
            return ZipStatus::WriteFailed;
        const auto sink = [&output](const char* data, qint64 size) { return output->write(data, size); };
        if (const ZipStatus status = readThroughLibzip(member, password, sink, meter); status != ZipStatus::Ok)
            return status;
        if (!output->close())
            return ZipStatus::WriteFailed;
    }
    // The cores are split among the readers, at least one each: with 8 cores and 4 readers,
    // ReadAes gets 2 workers.
    const int workers = std::max(1, QThread::idealThreadCount() / int(m_readers));
    if (const ZipStatus status = ReadAes(m_bytes, aes, password, outputFor, meter, wholeBytes(1), workers);
        status != ZipStatus::Ok)
        return status;
    // The lanes are capped both by the member count and by kMaxLanes, and the budget per member
    // shrinks with them.
    const qsizetype lanes = std::min<qsizetype>(sideBySide.size(), TraditionalCipher::kMaxLanes);
    return ReadTraditional(m_bytes, sideBySide, password, outputFor, meter, wholeBytes(lanes));
}

ZipStatus ZipReader::extractAll(const Members& members, const QByteArray& password, const TargetFor& targetFor,
                                ProgressMeter& meter, Sync sync) const
{
    // A file that cannot be opened, for instance one that already exists, becomes a null output,
    // which readAll() turns into WriteFailed.
    const auto outputFor = [&](const Member& member) -> std::unique_ptr<Output> {
        auto output = std::make_unique<FileOutput>(targetFor(member), member.modified, sync);
        return output->open() ? std::move(output) : nullptr;
    };
    return readAll(members, password, outputFor, meter);
}

// Examples: with one reader and one lane, 32 MiB / 1 / 2 = 16 MiB; with 4 readers and 3 lanes, 32
// MiB / 4 / 4 = 2 MiB. Zero lanes count as one.
quint64 ZipReader::wholeBytes(qsizetype lanes) const
{
    // Each member in flight holds its packed bytes, and one at a time its plain bytes too.
    return kWholeBudget / m_readers / quint64(std::max<qsizetype>(lanes, 1) + 1);
}

// An empty list gives true.
bool AllEncrypted(const ZipReader::Members& members)
{
    return std::all_of(members.begin(), members.end(), [](const ZipReader::Member* m) { return m->encrypted; });
}

} // namespace sauvnet
