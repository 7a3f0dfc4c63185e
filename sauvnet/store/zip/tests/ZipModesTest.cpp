// A restore gives its files and the folders it makes no wider a mode than the archive
// records and the umask allows, and never writes through a symbolic link in the
// destination, a killed restore completed at the next start included.
#include "store/zip/ZipArchive.h"
#include "store/zip/tests/ZipFixtures.h"

#include "store/zip/StagingFolder.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/ModeChecks.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

const QString kPassword = QStringLiteral("Clé7P00123");

struct ModedFile {
    QString name;
    int mode;
};

QByteArray contentOf(const QString& name)
{
    return "bytes of " + name.toUtf8();
}

// The dossier's files with these modes, packed by the project's own writer into Temp.zip.
QString packDossier(const TempDir& dir, const QList<ModedFile>& files, ZipEncryption encryption)
{
    for (const ModedFile& file : files)
        SetMode(dir.write("Dossier/" + file.name, contentOf(file.name)), mode_t(file.mode));
    EXPECT_EQ(ZipAdd(dir.file("Temp.zip"), dir.file("Dossier/*.*"), kPassword, encryption).status, ZipStatus::Ok);
    return dir.file("Temp.zip");
}

// The staging folder a restore makes beside its destination; none once it is over.
QString stagingIn(const QString& parent)
{
    const QStringList found =
        QDir(parent).entryList({".*.extraction-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    return found.size() == 1 ? QDir(parent).filePath(found[0]) : QString();
}

// A restore killed in the child right after its first file moved in, then completed by
// the next start, as one that ran to its end.
ZipStatus extractKilledAndRecovered(const QString& archive, const QString& destination, const QString& journal)
{
    const auto died = RunInChild([&] {
        StagingFolder::afterEachMove = [] { ::_exit(9); };
        return ZipExtract(archive, kPassword, "*.*", destination, {}, journal) == ZipStatus::Ok;
    });
    if (died || !QFile::exists(journal))
        return ZipStatus::WriteFailed;
    ZipRecoverExtraction(journal);
    return ZipStatus::Ok;
}

enum class Ending { Whole, KilledThenRecovered };

ZipStatus extract(Ending run, const QString& archive, const QString& destination, const TempDir& dir)
{
    if (run == Ending::KilledThenRecovered)
        return extractKilledAndRecovered(archive, destination, dir.file("Restauration.journal"));
    return ZipExtract(archive, kPassword, "*.*", destination);
}

class ZipModes : public ::testing::TestWithParam<ZipEncryption> {};

} // namespace

TEST_P(ZipModes, FilesAndNewFoldersGetTheRecordedModesWithinTheUmask)
{
    struct Case {
        const char* what;
        mode_t umask;
        QList<ModedFile> recorded;
        QList<int> restored; // each file's mode
        int newFolder;
    };
    const QList<ModedFile> mixed = {{"Paie.dat", 0600}, {"Comp2025.dat", 0640}, {"Outil.dat", 0755}};
    const Case cases[] = {
        {"a payroll file alone", 022, {{"Paie.dat", 0600}}, {0600}, 0700},
        {"owner and group", 022, mixed.mid(0, 2), {0600, 0640}, 0750},
        {"owner, group and all", 022, mixed, {0600, 0640, 0755}, 0755},
        {"umask 077", 077, mixed, {0600, 0600, 0700}, 0700},
        {"setuid, setgid and sticky bits", 022, {{"Outil.dat", 07755}}, {0755}, 0755},
    };
    for (const Case& c : cases)
        for (const Ending run : {Ending::Whole, Ending::KilledThenRecovered}) {
            SCOPED_TRACE(std::string(c.what) + (run == Ending::Whole ? "" : ", killed and recovered"));
            TempDir dir;
            const QString archive = packDossier(dir, c.recorded, GetParam());
            const ScopedUmask umask(c.umask);
            // An existing dossier whose older copies were wider keeps its own mode.
            const QString existing = dir.file("Existant");
            for (const ModedFile& file : c.recorded)
                SetMode(dir.write("Existant/" + file.name, "older"), 0666);
            SetMode(existing, 0751);
            for (const QString& destination : {dir.file("Nouveau/Dossier"), existing}) {
                ASSERT_EQ(extract(run, archive, destination, dir), ZipStatus::Ok);
                for (qsizetype i = 0; i < c.recorded.size(); ++i) {
                    const QString path = destination + '/' + c.recorded[i].name;
                    EXPECT_EQ(ReadBytes(path), contentOf(c.recorded[i].name));
                    EXPECT_EQ(ModeOf(path), c.restored[i]) << path.toStdString();
                }
            }
            EXPECT_EQ(ModeOf(dir.file("Nouveau/Dossier")), c.newFolder);
            EXPECT_EQ(ModeOf(dir.file("Nouveau")), c.newFolder);
            EXPECT_EQ(ModeOf(existing), 0751);
        }
}

// The staging folder, the files staged in it and a new destination are their owner's
// alone while the restore runs, whatever the umask.
TEST_P(ZipModes, TheStagingIsOwnerOnlyUntilTheFilesArePlaced)
{
    TempDir dir;
    SetMode(dir.write("Dossier/Paie.dat", "pay"), 0644);
    SetMode(dir.write("Dossier/Ecri2025.dat", QByteArray(4 << 20, 'e')), 0644);
    const QString archive = dir.file("Temp.zip");
    ASSERT_EQ(ZipAdd(archive, dir.file("Dossier/*.*"), kPassword, GetParam()).status, ZipStatus::Ok);
    QDir(dir.file("Dossier")).removeRecursively();
    const ScopedUmask umask(0);
    bool looked = false;
    const auto lookAtStaging = [&](int percent) {
        const QString staging = stagingIn(dir.path());
        if (percent < 50 || looked || staging.isEmpty())
            return;
        looked = true;
        EXPECT_EQ(ModeOf(dir.file("Dossier")), 0700);
        for (const QString& folder : {staging, staging + "/new", staging + "/old"})
            EXPECT_EQ(ModeOf(folder), 0700) << folder.toStdString();
        const QStringList staged = QDir(staging + "/new").entryList(QDir::Files | QDir::Hidden);
        EXPECT_FALSE(staged.isEmpty());
        for (const QString& name : staged)
            EXPECT_EQ(ModeOf(staging + "/new/" + name), 0600) << name.toStdString();
    };
    ASSERT_EQ(ZipExtract(archive, kPassword, "*.*", dir.file("Dossier"), lookAtStaging), ZipStatus::Ok);
    EXPECT_TRUE(looked);
    EXPECT_EQ(ModeOf(dir.file("Dossier/Paie.dat")), 0644);
    EXPECT_EQ(ModeOf(dir.file("Dossier")), 0755);
}

INSTANTIATE_TEST_SUITE_P(Encryptions, ZipModes, ::testing::Values(ZipEncryption::Traditional, ZipEncryption::Aes256),
                         [](const auto& info) {
                             return info.param == ZipEncryption::Aes256 ? "Aes256" : "Traditional";
                         });

// An archive that records no modes: a replaced file keeps its own, a new one and a new
// folder get the umask's.
TEST(ZipModesUnrecorded, ReplacedFilesKeepTheirModesAndNewOnesTakeTheUmasks)
{
    struct Case {
        mode_t umask;
        int newFile;
        int newFolder;
    };
    for (const Case& c : {Case{022, 0644, 0755}, Case{077, 0600, 0700}}) {
        SCOPED_TRACE(c.umask);
        TempDir dir;
        CraftArchive(dir.file("Temp.zip"), {{"Paie.dat", "new pay"}, {"Neuf.dat", "new file"}},
                     kPassword.toLatin1().constData());
        RecordNoModes(dir.file("Temp.zip"));
        SetMode(dir.write("Dossier/Paie.dat", "old pay"), 0600);
        const ScopedUmask umask(c.umask);
        ASSERT_EQ(ZipExtract(dir.file("Temp.zip"), kPassword, "*.*", dir.file("Dossier")), ZipStatus::Ok);
        EXPECT_EQ(dir.read("Dossier/Paie.dat"), "new pay");
        EXPECT_EQ(ModeOf(dir.file("Dossier/Paie.dat")), 0600);
        EXPECT_EQ(ModeOf(dir.file("Dossier/Neuf.dat")), c.newFile);
        ASSERT_EQ(ZipExtract(dir.file("Temp.zip"), kPassword, "*.*", dir.file("Nouveau")), ZipStatus::Ok);
        EXPECT_EQ(ModeOf(dir.file("Nouveau/Paie.dat")), c.newFile);
        EXPECT_EQ(ModeOf(dir.file("Nouveau")), c.newFolder);
    }
}

// A link at a restored file's place is replaced by the file: what it points to, a file, a
// folder or nothing, stays as it was.
TEST(ZipLinks, ALinkAtARestoredFilesPlaceIsReplacedNeverFollowed)
{
    for (const Ending run : {Ending::Whole, Ending::KilledThenRecovered}) {
        SCOPED_TRACE(run == Ending::Whole ? "whole" : "killed and recovered");
        TempDir dir;
        const QString archive =
            packDossier(dir, {{"Paie.dat", 0600}, {"Comp2025.dat", 0640}, {"Outil.dat", 0600}}, ZipEncryption::Aes256);
        SetMode(dir.write("ailleurs/Precieux", "precious"), 0644);
        dir.write("ailleurs/Dossier/Outil.dat", "inside");
        const QString dossier = dir.file("Restaure");
        QDir().mkpath(dossier);
        ASSERT_TRUE(QFile::link(dir.file("ailleurs/Precieux"), dossier + "/Paie.dat"));
        ASSERT_TRUE(QFile::link(dir.file("ailleurs/Absent"), dossier + "/Comp2025.dat"));
        ASSERT_TRUE(QFile::link(dir.file("ailleurs/Dossier"), dossier + "/Outil.dat"));
        const Snapshot elsewhere = TakeSnapshot(dir.file("ailleurs"));
        ASSERT_EQ(extract(run, archive, dossier, dir), ZipStatus::Ok);
        for (const QString name : {"Paie.dat", "Comp2025.dat", "Outil.dat"}) {
            EXPECT_FALSE(IsLink(dossier + '/' + name)) << name.toStdString();
            EXPECT_EQ(ReadBytes(dossier + '/' + name), contentOf(name));
        }
        EXPECT_EQ(ModeOf(dossier + "/Paie.dat"), 0600);
        EXPECT_EQ(TakeSnapshot(dir.file("ailleurs")), elsewhere);
        EXPECT_EQ(ModeOf(dir.file("ailleurs/Precieux")), 0644);
        EXPECT_FALSE(QFileInfo::exists(dir.file("ailleurs/Absent")));
        EXPECT_EQ(stagingIn(dir.path()), QString());
    }
}

// A staging folder swapped for a link after the kill: the next start follows it neither
// to move files in nor to remove them.
TEST(ZipLinks, ALinkAtTheStagingFoldersNameIsNotFollowedByTheNextStart)
{
    TempDir dir;
    const QString archive = packDossier(dir, {{"Paie.dat", 0600}, {"Comp2025.dat", 0640}}, ZipEncryption::Aes256);
    const QString dossier = dir.file("Dossier");
    const QString journal = dir.file("Restauration.journal");
    dir.write("Dossier/Paie.dat", "old pay");
    dir.write("Dossier/Comp2025.dat", "old year");
    const auto died = RunInChild([&] {
        StagingFolder::afterEachMove = [] { ::_exit(9); };
        return ZipExtract(archive, kPassword, "*.*", dossier, {}, journal) == ZipStatus::Ok;
    });
    ASSERT_EQ(died, std::nullopt);
    const QString staging = stagingIn(dir.path());
    ASSERT_FALSE(staging.isEmpty());
    ASSERT_TRUE(QDir().rename(staging, dir.file("mis-de-cote")));
    dir.write("victime/new/Paie.dat", "victim's");
    dir.write("victime/new/Comp2025.dat", "victim's");
    ASSERT_TRUE(QFile::link(dir.file("victime"), staging));
    const Snapshot victim = TakeSnapshot(dir.file("victime"));
    const Snapshot before = TakeSnapshot(dossier);

    ZipRecoverExtraction(journal);
    EXPECT_EQ(TakeSnapshot(dir.file("victime")), victim);
    EXPECT_EQ(TakeSnapshot(dossier), before);
    EXPECT_TRUE(IsLink(staging));
    EXPECT_FALSE(QFile::exists(journal));
}

} // namespace sauvnet
