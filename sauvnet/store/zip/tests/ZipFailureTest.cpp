/*
 * Checks that each refused extraction, verification, member read or count returns the expected
 * ZipStatus and leaves the scratch folder unchanged. Archives come from ZipAdd over the fixture
 * dossier, cached once per encryption, or are written directly with libzip under arbitrary names.
 * Some tests then alter single bytes or header fields. The ZipFailure fixture seeds a dossier with
 * four old files in SetUp, and expectUntouched writes the archive, takes a snapshot, runs
 * ZipExtract and compares a second snapshot with the first. Further tests kill a child process
 * mid-extraction, run under a file size limit and use ZipVerify, ZipReadMember and ZipCount.
 */
#include "store/zip/ZipArchive.h"
#include "store/zip/tests/ZipFixtures.h"

#include "store/zip/StagingFolder.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

const QString kPassword = QStringLiteral("Secret7P00123");

// Packs the fixture dossier's top-level files in a scratch folder and returns the archive's bytes.
// EXPECT is used because gtest's ASSERT macros only work in functions returning void.
QByteArray packedDossier(ZipEncryption encryption)
{
    TempDir dir;
    DossierLayout::writeInto(dir.file("Dossier"));
    EXPECT_EQ(ZipAdd(dir.file("Temp.zip"), dir.file("Dossier/*.*"), kPassword, encryption).status, ZipStatus::Ok);
    return dir.read("Temp.zip");
}

const QByteArray& traditional()
{
    // Built on first use and kept for the rest of the test process, so the 600 KiB member is
    // compressed once per encryption rather than once per case.
    static const QByteArray bytes = packedDossier(ZipEncryption::Traditional);
    return bytes;
}

const QByteArray& aes()
{
    static const QByteArray bytes = packedDossier(ZipEncryption::Aes256);
    return bytes;
}

QByteArray flipped(QByteArray bytes, qsizetype at)
{
    // XOR with a nonzero mask always changes the byte, so the result never equals the sound
    // archive.
    bytes[at] = char(bytes[at] ^ 0x5A);
    return bytes;
}

// Offset of a member's data, well inside it.
qsizetype insideMember(const QByteArray& zip, const char* name, qsizetype depth)
{
    // Counts from the first place the name appears, which in a packed archive is the member's
    // local header ahead of its data. A depth of 5000 therefore aims into Ecri2025.dat's data.
    return zip.indexOf(name) + depth;
}

// Protected by the test's password unless plain is asked for.
QByteArray crafted(const QList<std::pair<QByteArray, QByteArray>>& members, bool plain = false)
{
    TempDir dir;
    // Passing nullptr for a plain archive makes CraftArchive set no encryption on any member.
    CraftArchive(dir.file("x.zip"), members, plain ? nullptr : kPassword.toLatin1().constData());
    return dir.read("x.zip");
}

QByteArray craftedAes(const QList<std::pair<QByteArray, QByteArray>>& members)
{
    TempDir dir;
    CraftArchive(dir.file("x.zip"), members, kPassword.toLatin1().constData(), true);
    return dir.read("x.zip");
}

// Rewrites the uncompressed size of the first member in its local and central headers.
QByteArray withDeclaredSize(QByteArray zip, quint32 size)
{
    // The first member's local header starts the file, so offset 22 is its uncompressed size, and
    // offset 24 is the same field in its central entry. Changing both keeps the headers in
    // agreement, so only the data contradicts them.
    qToLittleEndian(size, zip.data() + 22);
    qToLittleEndian(size, zip.data() + zip.indexOf("PK\x01\x02") + 24);
    return zip;
}

// Describes one refused extraction: the archive bytes, the password and member pattern handed to
// ZipExtract, and the status it must return.
struct FailureCase {
    const char* what;
    QByteArray archive;
    QString password;
    QString items;
    ZipStatus expected;
};

// The destination holds an older dossier; after any failure it and its parent folder
// must be byte for byte what they were, with no staging folder left behind.
class ZipFailure : public ::testing::Test {
public:
    // Members are initialised in declaration order, so dir must stay first, because archive and
    // dossier are paths inside it.
    TempDir dir;
    QString archive = dir.file("Temp.zip");
    QString dossier = dir.file("Dossier");

    // Local.txt stands for a file no archive brings, so no extraction, failed or complete, may
    // touch it.
    void SetUp() override
    {
        QDir().mkpath(dossier);
        for (const char* name : {"Comp2025.dat", "Banque.dat", "Intitule.dat", "Local.txt"})
            WriteBytes(dossier + '/' + name, QByteArray("old ") + name);
    }

    // The snapshot covers the whole scratch folder, archive included, and records each file's
    // modification time. Any rewrite, leftover staging folder or newly created parent therefore
    // shows as a difference.
    void expectUntouched(const FailureCase& c, const QString& destination)
    {
        SCOPED_TRACE(c.what);
        WriteBytes(archive, c.archive);
        const Snapshot before = TakeSnapshot(dir.path());
        EXPECT_EQ(ZipExtract(archive, c.password, c.items, destination), c.expected);
        EXPECT_EQ(TakeSnapshot(dir.path()), before);
    }
};

} // namespace

TEST_F(ZipFailure, EveryFailureLeavesTheDestinationAsItWas)
{
    // The cut points come from the traditional archive's length: for a 100000-byte archive the
    // cases keep 10000, 50000 and 99990 bytes.
    const qsizetype size = traditional().size();
    // Password faults give WrongPassword, and a pattern with nothing to take gives NoMatch, a bare
    // folder entry included. A member stored without encryption gives Unprotected. Damaged data,
    // sizes that contradict the data, names reaching outside the destination and two members
    // flattening to one name give CannotDecompress.
    const FailureCase cases[] = {
        {"wrong password, traditional", traditional(), "Secret7P00124", "*.*", ZipStatus::WrongPassword},
        {"wrong password, AES", aes(), "secret7P00123", "*.*", ZipStatus::WrongPassword},
        {"no password", traditional(), "", "*.*", ZipStatus::WrongPassword},
        {"no member of that year", traditional(), kPassword, "????1999.*", ZipStatus::NoMatch},
        {"title file absent", crafted({{"Comp2025.dat", "x"}}), kPassword, "Intitule.dat", ZipStatus::NoMatch},
        {"empty archive file", QByteArray(), kPassword, "*.*", ZipStatus::CannotDecompress},
        {"not a zip", QByteArray(4096, 'x'), kPassword, "*.*", ZipStatus::CannotDecompress},
        {"truncated to a tenth", traditional().left(size / 10), kPassword, "*.*", ZipStatus::CannotDecompress},
        {"truncated by half", traditional().left(size / 2), kPassword, "*.*", ZipStatus::CannotDecompress},
        {"end record cut", traditional().left(size - 10), kPassword, "*.*", ZipStatus::CannotDecompress},
        {"data corrupt, traditional", flipped(traditional(), insideMember(traditional(), "Ecri2025.dat", 5000)),
         kPassword, "*.*", ZipStatus::CannotDecompress},
        {"data corrupt, AES", flipped(aes(), insideMember(aes(), "Ecri2025.dat", 5000)), kPassword, "*.*",
         ZipStatus::CannotDecompress},
        {"parent folder", crafted({{"Comp2025.dat", "x"}, {"../Comp2025.dat", "evil"}}), kPassword, "*.*",
         ZipStatus::CannotDecompress},
        {"parent folder, Windows", crafted({{"..\\Local.txt", "evil"}}), kPassword, "*.*", ZipStatus::CannotDecompress},
        {"absolute path", crafted({{"/tmp/Comp2025.dat", "evil"}}), kPassword, "*.*", ZipStatus::CannotDecompress},
        {"drive letter", crafted({{"C:Comp2025.dat", "evil"}}), kPassword, "*.*", ZipStatus::CannotDecompress},
        {"parent folder inside the path", crafted({{"COMPTA/../../Local.txt", "evil"}}), kPassword, "*.*",
         ZipStatus::CannotDecompress},
        {"control character", crafted({{"Banque\n.dat", "evil"}}), kPassword, "*.*", ZipStatus::CannotDecompress},
        {"folder entry only", crafted({{"Archives/", ""}}), kPassword, "*.*", ZipStatus::NoMatch},
        {"same final name twice", crafted({{"Banque.dat", "a"}, {"COMPTA\\Banque.dat", "b"}}), kPassword, "*.*",
         ZipStatus::CannotDecompress},
        {"member not encrypted", crafted({{"Comp2025.dat", "planted"}}, true), kPassword, "*.*",
         ZipStatus::Unprotected},
        {"member asked for not encrypted", crafted({{"Intitule.dat", "DUPONT"}}, true), kPassword, "Intitule.dat",
         ZipStatus::Unprotected},
        {"absurd declared size", withDeclaredSize(crafted({{"Banque.dat", QByteArray(100000, 0)}}), 0xF0000000u),
         kPassword, "*.*", ZipStatus::CannotDecompress},
        {"more bytes than declared", withDeclaredSize(crafted({{"Banque.dat", QByteArray(100000, 0)}}), 1000),
         kPassword, "*.*", ZipStatus::CannotDecompress},
        {"absurd declared size, AES",
         withDeclaredSize(craftedAes({{"Banque.dat", QByteArray(100000, 0)}}), 0xF0000000u), kPassword, "*.*",
         ZipStatus::CannotDecompress},
        {"more bytes than declared, AES", withDeclaredSize(craftedAes({{"Banque.dat", QByteArray(100000, 0)}}), 1000),
         kPassword, "*.*", ZipStatus::CannotDecompress},
        {"parent folder, AES", craftedAes({{"Comp2025.dat", "x"}, {"../Comp2025.dat", "evil"}}), kPassword, "*.*",
         ZipStatus::CannotDecompress},
        {"authentication code altered, AES", flipped(aes(), aes().indexOf("PK\x01\x02") - 3), kPassword, "*.*",
         ZipStatus::CannotDecompress},
    };
    // Every case targets the seeded dossier, so each must leave its four old files exactly as
    // SetUp wrote them.
    for (const FailureCase& c : cases)
        expectUntouched(c, dossier);
}

TEST_F(ZipFailure, MemberInAFolderLandsByItsFinalName)
{
    // Compressors that stored the workstation's paths, with either separator.
    WriteBytes(
        archive,
        crafted({{"COMPTA\\P00123\\Comp2025.dat", "2025"}, {"COMPTA/P00123/Guide.dat", "guide"}, {"COMPTA/", ""}}));
    // Both separators count as folder breaks and only the last part of each name is kept, while
    // the bare COMPTA/ entry creates nothing.
    ASSERT_EQ(ZipExtract(archive, kPassword, "*.*", dossier), ZipStatus::Ok);
    EXPECT_EQ(ReadBytes(dossier + "/Comp2025.dat"), "2025");
    EXPECT_EQ(ReadBytes(dossier + "/Guide.dat"), "guide");
    EXPECT_FALSE(QFileInfo::exists(dossier + "/COMPTA"));
}

TEST_F(ZipFailure, FullDiskDuringTheExtractionLeavesTheDestinationAsItWas)
{
    WriteBytes(archive, traditional());
    const Snapshot before = TakeSnapshot(dir.path());
    // Under the imposed file size limit the large member cannot be written whole, so the
    // extraction must not report Ok and must undo what it staged.
    EXPECT_EQ(
        RunUnderFileSizeLimit(2000, [&] { return ZipExtract(archive, kPassword, "*.*", dossier) == ZipStatus::Ok; }),
        false);
    EXPECT_EQ(TakeSnapshot(dir.path()), before);
}

TEST_F(ZipFailure, ReadBackTestFindsWhatARestoreWouldMeet)
{
    const QStringList sent = DossierLayout::topFiles();
    struct Case {
        const char* what;
        QByteArray archive;
        QStringList members;
        QString password;
        ZipStatus expected;
    };
    const qsizetype size = traditional().size();
    // ZipVerify compares against the exact list of names sent, so a listed name the archive lacks,
    // or a member left unlisted (mid(1) drops Dossier.dat), is refused.
    const Case cases[] = {
        {"sound, traditional", traditional(), sent, kPassword, ZipStatus::Ok},
        {"sound, AES", aes(), sent, kPassword, ZipStatus::Ok},
        {"a file missing", traditional(), sent + QStringList{"Absent.dat"}, kPassword, ZipStatus::CannotDecompress},
        {"a file too many", traditional(), sent.mid(1), kPassword, ZipStatus::CannotDecompress},
        {"another password", traditional(), sent, "Secret7P00124", ZipStatus::WrongPassword},
        {"data corrupt", flipped(traditional(), insideMember(traditional(), "Ecri2025.dat", 5000)), sent, kPassword,
         ZipStatus::CannotDecompress},
        {"cut short", traditional().left(size - 10), sent, kPassword, ZipStatus::CannotDecompress},
        {"not encrypted", crafted({{"Comp2025.dat", "x"}}, true), {"Comp2025.dat"}, kPassword, ZipStatus::Unprotected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(archive, c.archive);
        EXPECT_EQ(ZipVerify(archive, c.password, c.members), c.expected);
    }
}

TEST_F(ZipFailure, OneMemberWhateverItsCaseAndOnlyWhenProtected)
{
    WriteBytes(archive, crafted({{"INTITULE.DAT", "MARTIN\r\n"}, {"Tampon.dat", "entries"}}));
    // Member lookup ignores case, so Intitule.dat finds INTITULE.DAT, and the last argument is a
    // byte limit.
    EXPECT_EQ(ZipReadMember(archive, kPassword, "Intitule.dat", 100).bytes, "MARTIN\r\n");
    // The member's 8 bytes exceed a limit of 4, and the read is refused rather than cut short.
    EXPECT_EQ(ZipReadMember(archive, kPassword, "Intitule.dat", 4).status, ZipStatus::CannotDecompress);
    EXPECT_EQ(ZipReadMember(archive, kPassword, "Dossier.dat", 100).status, ZipStatus::NoMatch);
    ASSERT_EQ(ZipExtractMember(archive, kPassword, "TAMPON.DAT", dir.file("Out.dat")), ZipStatus::Ok);
    EXPECT_EQ(ReadBytes(dir.file("Out.dat")), "entries");
    WriteBytes(archive, crafted({{"Intitule.dat", "MARTIN"}}, true));
    EXPECT_EQ(ZipReadMember(archive, kPassword, "Intitule.dat", 100).status, ZipStatus::Unprotected);
    EXPECT_EQ(ZipExtractMember(archive, kPassword, "Intitule.dat", dir.file("Out.dat")), ZipStatus::Unprotected);
    // Out.dat still holds the earlier member's bytes, so the refused unprotected extraction wrote
    // nothing over it.
    EXPECT_EQ(ReadBytes(dir.file("Out.dat")), "entries");
}

TEST_F(ZipFailure, ExtractionKilledAtAnyStepIsUndoneOrCompletedByTheNextStart)
{
    // The dossier holds older copies of some members; the archive brings them and more. A
    // new folder receives all the files in one move.
    WriteBytes(archive, traditional());
    const QString journal = dir.file("Restauration.journal");
    // In-place extraction moves each top-level file on its own, which makes 14 moves for this
    // layout. A new destination takes a single folder move, and the step counts follow from that.
    const int members = DossierLayout::topFiles().size();
    const QString newFolder = dir.file("Nouveau/Dossier");
    struct Case {
        QString destination;
        int moves;
    };
    // Killed while staging (at half the bytes: step 0), then after each move into place.
    for (const Case& c : {Case{dossier, members}, Case{newFolder, 1}})
        for (int step = 0; step <= c.moves; ++step) {
            SCOPED_TRACE(c.destination.toStdString() + " " + std::to_string(step));
            QDir(dossier).removeRecursively();
            QDir().mkpath(dossier);
            for (const char* name : {"Comp2025.dat", "Banque.dat", "Intitule.dat", "Local.txt"})
                WriteBytes(dossier + '/' + name, QByteArray("old ") + name);
            const Snapshot before = TakeSnapshot(dir.path());
            const auto died = RunInChild([&] {
                // These are static because the hook assigned below captures nothing and can reach
                // only statics. They are reset on every run.
                static int moves;
                static int stopAt;
                moves = 0;
                stopAt = step;
                // _exit ends the process at once and skips destructors and cleanup, like a sudden
                // kill. stopAt counts moves from 1.
                StagingFolder::afterEachMove = [] {
                    if (++moves == stopAt)
                        ::_exit(9);
                };
                // Step 0 dies once staging reports half its progress, before anything has been
                // moved into place.
                const auto killDuringStaging = [&](int percent) {
                    if (step == 0 && percent >= 50)
                        ::_exit(9);
                };
                return ZipExtract(archive, kPassword, "*.*", c.destination, killDuringStaging, journal)
                       == ZipStatus::Ok;
            });
            // Every step ends in _exit before ZipExtract can return, so the child gives back no
            // result.
            ASSERT_EQ(died, std::nullopt);
            // A journal must survive each kill, because recovery at the next start works from it.
            ASSERT_TRUE(QFile::exists(journal));
            ZipRecoverExtraction(journal); // the next start
            // Recovery removes the journal whether it rolls the extraction back or finishes it.
            EXPECT_FALSE(QFile::exists(journal));
            // A child killed before any move is rolled back to the exact prior state. After one or
            // more moves, recovery completes the extraction instead.
            if (step == 0) {
                EXPECT_EQ(TakeSnapshot(dir.path()), before);
                continue;
            }
            if (c.destination == dossier) {
                EXPECT_EQ(ReadBytes(dossier + "/Local.txt"), "old Local.txt"); // not in the archive
            }
            for (const QString& name : DossierLayout::topFiles())
                EXPECT_EQ(ReadBytes(c.destination + '/' + name), DossierLayout::contentOf(name)) << name.toStdString();
            // The destination holds every archive member, plus the untouched Local.txt when
            // extracting in place, and nothing staged remains in it.
            EXPECT_EQ(QDir(c.destination).entryList(QDir::Files | QDir::Hidden).size(),
                      members + (c.destination == dossier ? 1 : 0));
            // Only these names may remain beside the archive: no staging folder and no journal.
            const QStringList left = c.destination == dossier ? QStringList{"Dossier", "Temp.zip"}
                                                              : QStringList{"Dossier", "Nouveau", "Temp.zip"};
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                      left);
            // Removed so the next step creates the new destination from nothing and can match its
            // before snapshot.
            QDir(dir.file("Nouveau")).removeRecursively();
        }
    StagingFolder::afterEachMove = nullptr;
}

TEST_F(ZipFailure, MissingDestinationIsNotLeftBehind)
{
    // A refused extraction into a missing path must not create even the parent folder New, and
    // neither may a missing archive.
    expectUntouched({"wrong password into a new folder", traditional(), "nope", "*.*", ZipStatus::WrongPassword},
                    dir.file("New/Dossier"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("New")));
    QFile::remove(archive);
    EXPECT_EQ(ZipExtract(archive, kPassword, "*.*", dir.file("New/Dossier")), ZipStatus::CannotDecompress);
    EXPECT_FALSE(QFileInfo::exists(dir.file("New")));
}

TEST_F(ZipFailure, RefusedMoveIntoPlacePutsBackWhatWasReplaced)
{
    // "Guide.dat" is a folder in the destination: the members before it in the archive
    // were already moved in when its move fails.
    QDir().mkpath(dossier + "/Guide.dat");
    // The members moved before the one blocked by the folder must be put back, so the seeded old
    // files reappear and the snapshot matches.
    expectUntouched({"member name taken by a folder", traditional(), kPassword, "*.*", ZipStatus::WriteFailed},
                    dossier);
}

TEST_F(ZipFailure, WrongPasswordThatPassesTheTraditionalCheckWritesNothing)
{
    // A one-member archive, so no other member can expose the password: about one try in
    // 256 gets past the check byte and must be caught by the data and CRC checks.
    TempDir source;
    source.write("Tampon.dat", DossierLayout::contentOf("Ecri2025.dat"));
    ASSERT_EQ(ZipAdd(archive, source.file("Tampon.dat"), kPassword, ZipEncryption::Traditional).status, ZipStatus::Ok);
    const Snapshot before = TakeSnapshot(dir.path());
    int passedCheck = 0;
    // At about 1 chance in 256 per wrong password, 2500 tries expect nearly 10 passes. The odds
    // that all 2500 fail the check are near e^-9.8, about 6 in 100000.
    for (int i = 0; i < 2500; ++i) {
        const ZipStatus status = ZipExtract(archive, "wrong" + QString::number(i), "Tampon.dat", dossier);
        ASSERT_TRUE(status == ZipStatus::WrongPassword || status == ZipStatus::CannotDecompress) << i;
        // A password that gets past the check byte still fails later, reports CannotDecompress and
        // is counted here.
        passedCheck += status == ZipStatus::CannotDecompress;
    }
    EXPECT_GT(passedCheck, 0);
    // Even those passes must not have written anything into the dossier.
    EXPECT_EQ(TakeSnapshot(dir.path()), before);
}

TEST(ZipCount, UnreadableOrHostileArchiveIsReported)
{
    TempDir dir;
    // A missing file is reported as CannotDecompress, the same status as an unreadable one.
    EXPECT_EQ(ZipCount(dir.file("Absent.zip"), "*.*").status, ZipStatus::CannotDecompress);
    CraftArchive(dir.file("Evil.zip"), {{"../Tampon.dat", "x"}});
    EXPECT_EQ(ZipCount(dir.file("Evil.zip"), "*.*").status, ZipStatus::CannotDecompress);
    CraftArchive(dir.file("Good.zip"), {{"Comp2025.dat", "x"}, {"Ecri2025.dat", "y"}});
    // The four ? match the four letters before 2025, so both Comp2025.dat and Ecri2025.dat are
    // counted.
    const ZipCountResult good = ZipCount(dir.file("Good.zip"), "????2025.*");
    EXPECT_EQ(good.status, ZipStatus::Ok);
    EXPECT_EQ(good.count, 2);
    EXPECT_EQ(ZipCount(dir.file("Good.zip"), "????1999.*").count, 0);
}

} // namespace sauvnet
