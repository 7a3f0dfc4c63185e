#pragma once

#include "store/zip/ArchiveBytes.h"
#include "store/zip/ZipArchive.h"
#include "store/zip/ZipHandle.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace sauvnet {

class ItemList;
class ProgressMeter;

// An archive opened for reading whose member list has passed the checks against hostile
// archives: names that land inside the destination (MemberName.h), no two landing on one
// file, no size out of proportion to its bytes. Folder entries are left out.
//
// The central directory is read once into this compact list, and members' bytes are read
// by position: threads share one reader (its const methods), so that memory grows with the
// members in flight rather than with the archive's length times the threads.
class ZipReader {
public:
    struct Member {
        QString name; // where it lands: the final name of the stored path
        quint64 size = 0;
        quint64 packedSize = 0;
        quint64 localOffset = 0;
        QDateTime modified; // in UTC, from the DOS time as libzip reads it
        quint32 index = 0;  // in the central directory
        quint32 crc = 0;
        quint16 compression = 0; // libzip's method numbers
        quint16 encryption = 0;
        quint16 flags = 0; // general purpose bits
        bool encrypted = false;
        std::optional<quint32> mode; // the permission bits the archive records
    };
    // Members picked from members(), which they point into.
    using Members = QList<const Member*>;

    ZipReader();
    ~ZipReader();

    // Ok or CannotDecompress.
    ZipStatus open(const QString& archivePath);
    Members select(const ItemList& items) const;
    Members all() const;
    // The member of that name, its own letter case first, else the only one that matches
    // without regard to case.
    std::optional<Member> findOne(const QString& name) const;
    const QList<Member>& members() const { return m_members; }
    // Tries the password on the encrypted members (sixteen at most), so that a wrong one
    // that passes the traditional check of one member by chance is still caught by another.
    ZipStatus checkPassword(const QByteArray& password) const;
    // Hands one member's bytes to sink, never more than it declares; a data or CRC error
    // is CannotDecompress, a sink that refuses is WriteFailed.
    using Sink = std::function<bool(const char* data, qint64 size)>;
    ZipStatus read(const Member& member, const QByteArray& password, const Sink& sink, ProgressMeter& meter) const;
    // Where one member's bytes go when several are read: write() as they come, in order,
    // close() once the member is whole and checked; false from either is WriteFailed, as
    // is no output at all.
    class Output {
    public:
        virtual ~Output() = default;
        virtual bool write(const char* data, qint64 size) = 0;
        virtual bool close() { return true; }
    };
    using OutputFor = std::function<std::unique_ptr<Output>(const Member&)>;
    // Reads the members with read()'s checks and outcomes, several side by side when they
    // use the traditional cipher, AES ones with their keys derived ahead on every core
    // (each one's output opened when its reading starts); the first failure stops them all.
    ZipStatus readAll(const Members& members, const QByteArray& password, const OutputFor& outputFor,
                      ProgressMeter& meter) const;
    // readAll() into new files at targetFor(member), each synced to the disk unless the
    // caller syncs them all at once afterwards.
    enum class Sync { Now, ByCaller };
    using TargetFor = std::function<QString(const Member&)>;
    ZipStatus extractAll(const Members& members, const QByteArray& password, const TargetFor& targetFor,
                         ProgressMeter& meter, Sync sync = Sync::Now) const;

    // The memory for members read in one piece (their packed and plain bytes); readers
    // running side by side share it.
    static constexpr quint64 kWholeBudget = 32 * 1024 * 1024;
    void shareMemoryWith(int readers) { m_readers = quint64(std::max(1, readers)); }

    // For tests: how many times readers parsed a central directory.
    static inline std::atomic<int> directoriesRead = 0;

private:
    QString m_path;
    ArchiveBytes m_bytes;
    // libzip's own reading, opened only for members that the readers here do not take.
    mutable std::mutex m_libzipLock;
    mutable ZipHandle m_zip;
    quint64 m_readers = 1;
    QList<Member> m_members;

    ZipStatus readMembers();
    // Whether libzip opens the member with this password; the lock held.
    ZipStatus libzipOpens(const Member& member, const QByteArray& password) const;
    // The largest member read in one piece when `lanes` members are read at once.
    quint64 wholeBytes(qsizetype lanes) const;
    ZipStatus readThroughLibzip(const Member& member, const QByteArray& password, const Sink& sink,
                                ProgressMeter& meter) const;
};

// Whether every one of the members is protected by a password.
bool AllEncrypted(const ZipReader::Members& members);

} // namespace sauvnet
