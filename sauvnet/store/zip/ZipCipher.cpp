/*
 * Tells which encryption an archive's members use, and names it in French for display.
 * ZipArchiveCipher folds every central-directory entry through cipherOf. ZipHeadCipher reads only
 * the first local header, from its fixed 30 bytes and its extra fields, for an archive known just
 * by its first bytes.
 */
#include "store/zip/ArchiveBytes.h"
#include "store/zip/CentralDirectory.h"
#include "store/zip/ExtraFields.h"
#include "store/zip/ZipArchive.h"

#include <optional>
#include <zip.h>

namespace sauvnet {

namespace {

ZipCipher cipherOf(const CentralEntry& entry)
{
    if (entry.encryption == ZIP_EM_NONE)
        return ZipCipher::None;
    if (entry.encryption == ZIP_EM_AES_256)
        return ZipCipher::Aes256;
    // AES-128 and -192 are weaker than what we write, and the others older still.
    return ZipCipher::Traditional;
}

} // namespace

// The directory is read in one pass, without keeping it: a dossier may hold many members.
ZipCipher ZipArchiveCipher(const QString& archivePath)
{
    ArchiveBytes archive;
    std::optional<ZipCipher> seen;
    bool mixed = false;
    // seen holds the previous entry's cipher, and mixed sticks once any entry differs from it.
    // None then Aes256 gives Mixed; an archive with no entries gives None.
    const auto take = [&](const CentralEntry& entry) {
        const ZipCipher cipher = cipherOf(entry);
        mixed = mixed || (seen && *seen != cipher);
        seen = cipher;
        return true;
    };
    quint64 dataEnd = 0;
    if (!archive.open(archivePath) || !ReadCentralDirectory(archive, take, dataEnd))
        return ZipCipher::Unreadable;
    return mixed ? ZipCipher::Mixed : seen.value_or(ZipCipher::None);
}

namespace {

// Little-endian 16-bit read; callers keep at + 2 within bytes.
quint16 le16(const QByteArray& bytes, qsizetype at)
{
    return quint16(LittleEndian(bytes.constData() + at, 2));
}

// The AES strength of the member's extra fields: 3 for AES-256; 0 when absent.
int aesStrength(const QByteArray& head, qsizetype from, qsizetype end)
{
    int strength = 0;
    // The callback asks to go on only while no AES strength has been found.
    ForEachExtraField(head.constData() + from, end - from, [&](quint16 id, const char* field, qint64 size) {
        if (id == kAesExtraField)
            strength = AesFieldStrength(field, size);
        return strength == 0;
    });
    return strength;
}

} // namespace

ZipCipher ZipHeadCipher(const QByteArray& head)
{
    // The local header's fixed part is 30 bytes: flags at offset 6, method at 8, name length at
    // 26, extra length at 28.
    constexpr qsizetype kFixed = 30;
    if (head.size() < kFixed || !head.startsWith("PK\x03\x04"))
        return ZipCipher::Unreadable;
    // Flag bit 0 is the encrypted bit; without it the member is plain.
    if (!(le16(head, 6) & 1))
        return ZipCipher::None;
    // An encrypted member whose method is not the AES marker is counted as Traditional.
    if (le16(head, 8) != kAesMethod)
        return ZipCipher::Traditional;
    // The extra fields follow the fixed part and the name. With a 10-byte name and 11 bytes of
    // extras, extra is 40 and end is 51, so head must hold at least 51 bytes.
    const qsizetype extra = kFixed + le16(head, 26);
    const qsizetype end = extra + le16(head, 28);
    if (end > head.size())
        return ZipCipher::Unreadable;
    // A strength other than 3, or no AES field at all, counts as Traditional, as cipherOf does for
    // weaker AES.
    return aesStrength(head, extra, end) == 3 ? ZipCipher::Aes256 : ZipCipher::Traditional;
}

QString ZipCipherText(ZipCipher cipher)
{
    switch (cipher) {
    case ZipCipher::Aes256: return QStringLiteral("AES-256");
    case ZipCipher::Traditional: return QStringLiteral("traditionnel (ancien, faible)");
    case ZipCipher::Mixed: return QStringLiteral("mixte (AES-256 et traditionnel)");
    case ZipCipher::None: return QStringLiteral("aucun");
    case ZipCipher::Unreadable: break;
    }
    // Unreadable falls through to the unknown text.
    return QStringLiteral("inconnu");
}

} // namespace sauvnet
