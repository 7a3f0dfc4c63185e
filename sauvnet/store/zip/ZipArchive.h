#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace sauvnet {

class GrowingArchive;

// Password-protected zip archives: the compressor's add and the decompressor's extract
// and count. Every operation runs to its end before returning; the progress callback is
// the place where the caller repaints and lets window events run.

enum class ZipEncryption { Traditional, Aes256 };
// Whether files that do not compress are stored as they are, or every file is deflated
// (for readers that expect deflated members). AES members always travel as deflate
// streams: an incompressible file is put in deflate's stored blocks.
enum class ZipStorage { StoreIncompressible, DeflateAll };

enum class ZipStatus {
    Ok,
    WrongPassword,    // the password does not open the archive; nothing written
    CannotDecompress, // missing, corrupt, truncated or hostile archive; nothing written
    NoMatch,          // no member (or, for add, no file) matches; nothing written
    WriteFailed,      // the file system refused a write; nothing written or replaced
    Unprotected,      // a member asked for is not encrypted; nothing written
    DiskFull,         // the destination has too little room for what would be written
    UnsafeNames,      // add: files that a restore could not bring back; nothing written
    Cancelled,        // stopped on request; nothing written or replaced
    ReadFailed,       // add: a file or its folder could not be read, or a file changed while
                      // read (ZipAddResult::fault says which); nothing written or replaced
};

// The component's own message for a status, for callers that do not give their own text;
// empty for Ok.
QString ZipStatusText(ZipStatus status);
// Whether the status marks the operation as failed for the caller. A wrong password does
// not: the caller reports it and stops without anything having been written.
bool ZipStatusMarksFailure(ZipStatus status);

// Percentage 0-100, never decreasing within one operation; ends with 100 on success.
using ZipProgress = std::function<void(int percent)>;
// Asked often during an operation (also from another thread); true stops it: Cancelled.
using ZipCancel = std::function<bool()>;

// What stopped an add, when a file is to blame: a file to archive, its folder, or the
// archive being written, and what the system said (an errno value; 0 for a file that
// changed while it was read).
struct ZipFault {
    enum class Kind { None, FolderUnreadable, FileUnreadable, FileChanged, ArchiveUnwritable };
    Kind kind = Kind::None;
    QString path;
    int error = 0;
};
// The fault in one sentence, in French; a file of folder is named by its name alone.
QString ZipFaultText(const ZipFault& fault, const QString& folder);

struct ZipAddResult {
    ZipStatus status = ZipStatus::Ok;
    QStringList members; // the names put in, when Ok
    QStringList refused; // UnsafeNames: the files that stopped the add, as shown to users
    ZipFault fault;      // ReadFailed, WriteFailed, DiskFull: what the file system said
};

// Builds archivePath from the files matched by pathPattern (a folder followed by "*.*" or
// by one name; the folder is taken literally): the folder's own files, no
// sub-folders, stored under their plain names and encrypted with password. Nothing is
// left out silently: a matched entry that a restore could not bring back under its own
// name (MemberName.h), whose name is not valid in the system's encoding, or that is no
// regular file, stops the add with UnsafeNames. A file that is not, to its last byte, as
// it was listed (size, times, identity) stops it with ReadFailed. An existing archivePath is replaced only
// when the new archive is complete; the archive is readable by its owner only. With
// growing, another thread can read the archive's bytes as soon as they are final
// (GrowingArchive.h), and hears of any failure. With AES each member has a salt of its own;
// the keys derived are kept for a ZipVerify of this archive in the same process.
ZipAddResult ZipAdd(const QString& archivePath, const QString& pathPattern, const QString& password,
                    ZipEncryption encryption, const ZipProgress& progress = {}, const ZipCancel& cancelled = {},
                    GrowingArchive* growing = nullptr, ZipStorage storage = ZipStorage::StoreIncompressible);

// Reads the archive back as a restore would: exactly the given members, each encrypted,
// opened with password and read to its end with its checksum verified. Ok, or the
// status a restore would meet. Touches nothing but the archive; safe on another thread.
// The AES keys that ZipAdd kept for this test are forgotten afterwards.
ZipStatus ZipVerify(const QString& archivePath, const QString& password, const QStringList& members,
                    const ZipCancel& cancelled = {});

// Extracts the members matched by itemList into destination (created when missing),
// replacing files of the same name; a member stored with folder parts lands by its final
// name. Every member asked for must be encrypted. All or nothing: on any status but Ok
// the destination is left exactly as it was. With a journal path (a file in the program
// folder), a run killed during the extraction is mended by ZipRecoverExtraction at the
// next start: the destination is then either as it was or fully extracted.
ZipStatus ZipExtract(const QString& archivePath, const QString& password, const QString& itemList,
                     const QString& destination, const ZipProgress& progress = {},
                     const QString& journalPath = QString(), const ZipCancel& cancelled = {});
// What the next start did with an extraction a killed run left in its journal.
struct ZipRecovery {
    enum class Outcome {
        None,       // no journal
        Undone,     // killed before any file moved: the destination is as it was
        Completed,  // killed while the files moved in: all of them are in place
        Unfinished, // some files could not be placed: they are kept in `kept`
        Damaged,    // the journal cannot be read whole: nothing moved, it is kept as `kept`
    };
    Outcome outcome = Outcome::None;
    QString destination;
    int placed = 0; // files moved into the destination
    int left = 0;   // files neither placed nor put back
    QString kept;
};
// Completes or discards the extraction a killed run left in its journal, driven by what
// its staging folder still holds, and removes the journal. A copy set aside is never
// removed unless the file that replaces it is in place.
ZipRecovery ZipRecoverExtraction(const QString& journalPath);

// One member, found by name whatever its letter case, read into memory (at most maxBytes)
// or written durably to targetFile (which keeps its old content on failure). It must be
// encrypted.
struct ZipMemberBytes {
    ZipStatus status = ZipStatus::Ok;
    QByteArray bytes;
};
ZipMemberBytes ZipReadMember(const QString& archivePath, const QString& password, const QString& name, qint64 maxBytes);
ZipStatus ZipExtractMember(const QString& archivePath, const QString& password, const QString& name,
                           const QString& targetFile, const ZipProgress& progress = {},
                           const ZipCancel& cancelled = {});

struct ZipCountResult;
// ZipVerify over every member the archive holds; the count is theirs.
ZipCountResult ZipVerifyWhole(const QString& archivePath, const QString& password, const ZipCancel& cancelled = {});

struct ZipCountResult {
    ZipStatus status = ZipStatus::Ok; // Ok, or CannotDecompress
    int count = 0;
};
// Number of members matched by itemList; no password is needed to read the names.
ZipCountResult ZipCount(const QString& archivePath, const QString& itemList);

// Dossier backups: AES-256 unless "[General] CryptageZip=Traditionnel" in Sauvnet.ini asks
// for the traditional cipher (for offices whose other workstations read only that one).
ZipEncryption ZipEncryptionSetting(const QString& iniPath);
// Tampon archives go to associations that may receive with older installations: the
// traditional cipher unless "[TamponDat] CryptageZip=AES".
ZipEncryption TamponEncryptionSetting(const QString& iniPath);

// The encryption of an archive's members, read from its own central directory.
enum class ZipCipher { None, Traditional, Aes256, Mixed, Unreadable };
ZipCipher ZipArchiveCipher(const QString& archivePath);
// The same, told by the archive's first bytes (its first member's local header), for an
// archive read from a server: kZipHeadBytes are enough for the names we write.
constexpr qint64 kZipHeadBytes = 1024;
ZipCipher ZipHeadCipher(const QByteArray& head);
// "AES-256", "traditionnel (faible)", ...: for the texts that name an archive's cipher.
QString ZipCipherText(ZipCipher cipher);

} // namespace sauvnet
