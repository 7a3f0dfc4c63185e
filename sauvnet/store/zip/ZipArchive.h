#pragma once

#include <QString>
#include <functional>

// Password-protected zip archives: the compressor's add and the decompressor's extract
// and count. Every operation runs to its end before returning; the progress callback is
// the place where the caller repaints and lets window events run.

enum class ZipEncryption { Traditional, Aes256 };

enum class ZipStatus {
    Ok,
    WrongPassword,      // the password does not open the archive; nothing written
    CannotDecompress,   // missing, corrupt, truncated or hostile archive; nothing written
    NoMatch,            // no member (or, for add, no file) matches; nothing written
    WriteFailed,        // the file system refused a write; nothing written or replaced
};

// The component's own message for a status, for callers that do not give their own text;
// empty for Ok.
QString ZipStatusText(ZipStatus status);
// Whether the status marks the operation as failed for the caller. A wrong password does
// not: the caller reports it and stops without anything having been written.
bool ZipStatusMarksFailure(ZipStatus status);

// Percentage 0-100, never decreasing within one operation; ends with 100 on success.
using ZipProgress = std::function<void(int percent)>;

// Builds archivePath from the files matched by pathPattern (a folder followed by "*.*" or
// by one name; double quotes around it are allowed): the folder's own files, no
// sub-folders, stored under their plain names and encrypted with password. An existing
// archivePath is replaced only when the new archive is complete.
ZipStatus ZipAdd(const QString& archivePath, const QString& pathPattern, const QString& password,
                 ZipEncryption encryption, const ZipProgress& progress = {});

// Extracts the members matched by itemList into destination (created when missing),
// replacing files of the same name. All or nothing: on any status but Ok the destination
// is left exactly as it was.
ZipStatus ZipExtract(const QString& archivePath, const QString& password, const QString& itemList,
                     const QString& destination, const ZipProgress& progress = {});

struct ZipCountResult {
    ZipStatus status = ZipStatus::Ok;   // Ok, or CannotDecompress
    int count = 0;
};
// Number of members matched by itemList; no password is needed to read the names.
ZipCountResult ZipCount(const QString& archivePath, const QString& itemList);

// "[General] CryptageZip=AES" in Sauvnet.ini asks for AES-256; anything else is the
// traditional encryption that every installation reads.
ZipEncryption ZipEncryptionSetting(const QString& iniPath);
