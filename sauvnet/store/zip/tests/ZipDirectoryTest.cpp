// The archive's directory is read once, into a compact list that the test's readers share,
// and a directory that lies about its extent or its members' places is refused.
#include "store/zip/ZipArchive.h"
#include "store/zip/ZipReader.h"
#include "store/zip/tests/ZipFixtures.h"

#include "testsupport/TempDir.h"

#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

const QString kPassword = QStringLiteral("Secret7P00123");

// Takes the bytes from the last end-of-central-directory signature onward, so the record found is
// the one at the file's tail even if those four bytes also occur earlier.
QByteArray endRecord(const QByteArray& archive)
{
    return archive.mid(archive.lastIndexOf("PK\x05\x06"));
}

// Rewrites a little-endian field of the end record.
QByteArray withEndField(QByteArray archive, qsizetype offset, quint32 value, int bytes)
{
    // Offsets count from the record's signature as the ZIP format lays it out: 8 and 10 hold the
    // entry counts, 12 the directory's size, 16 its offset and 20 the comment length.
    const qsizetype at = archive.lastIndexOf("PK\x05\x06") + offset;
    // Writes the least significant byte first; for value 3 with bytes 2 it writes 0x03 and then
    // 0x00.
    for (int i = 0; i < bytes; ++i)
        archive[at + i] = char(value >> (8 * i));
    return archive;
}

QByteArray withFirstEntryField(QByteArray archive, qsizetype offset, quint32 value)
{
    // Offset 42 of a central entry gives where the member's local header starts. indexOf picks the
    // first entry, and all four bytes of the quint32 are written.
    qToLittleEndian(value, archive.data() + archive.indexOf("PK\x01\x02") + offset);
    return archive;
}

} // namespace

TEST(ZipDirectory, TheArchiveTestReadsTheDirectoryOnceWhateverItsReaders)
{
    TempDir dir;
    for (int i = 0; i < 300; ++i)
        dir.write(QStringLiteral("Dossier/F%1.dat").arg(i), QByteArray(100 + i, char('a' + i % 26)));
    for (const ZipEncryption encryption : {ZipEncryption::Aes256, ZipEncryption::Traditional}) {
        const ZipAddResult packed = ZipAdd(dir.file("Temp.zip"), dir.file("Dossier/*.*"), kPassword, encryption);
        ASSERT_EQ(packed.status, ZipStatus::Ok);
        // The counter is static and keeps growing across the loop, so only its change across the
        // single ZipVerify call is checked, once for each encryption.
        const int before = ZipReader::directoriesRead;
        EXPECT_EQ(ZipVerify(dir.file("Temp.zip"), kPassword, packed.members), ZipStatus::Ok);
        EXPECT_EQ(ZipReader::directoriesRead - before, 1);
    }
    // What each member costs while an archive is read, besides its name.
    EXPECT_LE(sizeof(ZipReader::Member), 96U);
}

TEST(ZipDirectory, DirectoryThatLiesAboutItsExtentOrItsMembersIsRefused)
{
    TempDir dir;
    CraftArchive(dir.file("Good.zip"), {{"Comp2025.dat", "x"}, {"Ecri2025.dat", "y"}});
    const QByteArray good = ReadBytes(dir.file("Good.zip"));
    // Offset 16 of the end record gives where the central directory really begins in the intact
    // archive.
    const auto cdOffset = qFromLittleEndian<quint32>(endRecord(good).constData() + 16);
    // Both entry counts are changed together so they agree with each other and disagree only with
    // the two entries the directory really holds.
    const struct {
        const char* what;
        QByteArray bytes;
        ZipStatus expected;
    } cases[] = {
        {"intact", good, ZipStatus::Ok},
        {"more entries than the directory holds", withEndField(withEndField(good, 8, 3, 2), 10, 3, 2),
         ZipStatus::CannotDecompress},
        {"fewer entries than the directory holds", withEndField(withEndField(good, 8, 1, 2), 10, 1, 2),
         ZipStatus::CannotDecompress},
        {"directory said to start past its place", withEndField(good, 16, cdOffset + 1, 4),
         ZipStatus::CannotDecompress},
        {"directory said to be larger than the file", withEndField(good, 12, 0x7fffffff, 4),
         ZipStatus::CannotDecompress},
        {"member said to start inside the directory", withFirstEntryField(good, 42, cdOffset),
         ZipStatus::CannotDecompress},
        {"end record cut short", good.chopped(1), ZipStatus::CannotDecompress},
        {"comment said to run past the end", withEndField(good, 20, 10, 2), ZipStatus::CannotDecompress},
    };
    // Every case overwrites the same Case.zip, and ZipCount has to read the directory to answer,
    // so each false field is met there.
    for (const auto& c : cases) {
        WriteBytes(dir.file("Case.zip"), c.bytes);
        EXPECT_EQ(ZipCount(dir.file("Case.zip"), "*.*").status, c.expected) << c.what;
    }
}

TEST(ZipDirectory, MemberWhoseLocalHeaderDisagreesIsNotRead)
{
    TempDir dir;
    // There is only one member, so the local header altered below starts at byte 0 of the archive.
    dir.write("Dossier/Ecri2025.dat", DossierLayout::contentOf("Ecri2025.dat"));
    ASSERT_EQ(ZipAdd(dir.file("Temp.zip"), dir.file("Dossier/*.*"), kPassword, ZipEncryption::Aes256).status,
              ZipStatus::Ok);
    const QByteArray good = ReadBytes(dir.file("Temp.zip"));
    // In a local header, the low bit of the flags at byte 6 marks encryption, bytes 8-9 hold the
    // method and bytes 28-29 the extra field length.
    const std::function<QByteArray()> altered[] = {
        [&] { return QByteArray(good).replace(0, 4, "PK\x07\x08"); },                      // no local header there
        [&] { return QByteArray(good).replace(8, 2, QByteArray("\x08\x00", 2)); },         // another method
        [&] { return QByteArray(good).replace(6, 1, QByteArray(1, char(good[6] & ~1))); }, // not encrypted
        [&] {                                                                              // data past the directory
            QByteArray bytes = good;
            qToLittleEndian<quint16>(0xffff, bytes.data() + 28);
            return bytes;
        },
    };
    for (const auto& alter : altered) {
        WriteBytes(dir.file("Case.zip"), alter());
        EXPECT_EQ(ZipVerify(dir.file("Case.zip"), kPassword, {"Ecri2025.dat"}), ZipStatus::CannotDecompress);
    }
    // The same archive unaltered verifies, so each refusal above came from the one changed field.
    WriteBytes(dir.file("Case.zip"), good);
    EXPECT_EQ(ZipVerify(dir.file("Case.zip"), kPassword, {"Ecri2025.dat"}), ZipStatus::Ok);
}

} // namespace sauvnet
