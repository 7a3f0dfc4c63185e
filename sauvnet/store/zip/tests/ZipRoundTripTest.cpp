/*
 * Round trips through ZipAdd, ZipCount and ZipExtract under both ciphers. A whole dossier comes
 * back into a folder that did not exist, with monotonic progress. Each selection pattern takes and
 * replaces only its own members, leaving other local files alone. ZipAdd protects a new archive
 * from group and other readers, leaves an existing archive untouched when nothing matches, and
 * keeps the previous archive when a file vanishes mid-pack.
 */
#include "store/zip/ZipArchive.h"
#include "store/zip/tests/ZipFixtures.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

const QString kPassword = QStringLiteral("Clé7P00123");

// dir is declared first so that it is built before dossier and archive, which are initialised from
// it.
struct Packed {
    TempDir dir;
    QString dossier = dir.file("Dossier");
    QString archive = dir.file("Temp.zip");
    explicit Packed(ZipEncryption encryption)
    {
        DossierLayout::writeInto(dossier);
        // Native separators check that ZipAdd accepts the platform's form of the pattern as well
        // as forward slashes.
        EXPECT_EQ(ZipAdd(archive, QDir::toNativeSeparators(dossier + "/*.*"), kPassword, encryption).status,
                  ZipStatus::Ok);
    }
};

class ZipRoundTrip : public ::testing::TestWithParam<ZipEncryption> {};

} // namespace

TEST_P(ZipRoundTrip, WholeDossierComesBackIntoANewFolderWithProgress)
{
    Packed packed(GetParam());
    ProgressLog added, extracted;
    const QString restored = packed.dir.file("Restored/Dossier");
    // Packs again over the archive the constructor made, this time recording progress.
    ASSERT_EQ(ZipAdd(packed.archive, packed.dossier + "/*.*", kPassword, GetParam(), added.callback()).status,
              ZipStatus::Ok);
    // Restored/Dossier does not exist yet, so ZipExtract must create both levels.
    ASSERT_EQ(ZipExtract(packed.archive, kPassword, "*.*", restored, extracted.callback()), ZipStatus::Ok);

    EXPECT_TRUE(added.isMonotonicToHundred()) << added.values.size();
    EXPECT_TRUE(extracted.isMonotonicToHundred());
    // More than three progress values, so the restore reports steps in between rather than only
    // its start and end.
    EXPECT_GT(extracted.values.size(), 3);
    EXPECT_EQ(QDir(restored).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QDir(packed.dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name));
    for (const QString& name : DossierLayout::topFiles())
        EXPECT_EQ(ReadBytes(restored + '/' + name), DossierLayout::contentOf(name)) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(restored + "/Archives"));
    // Only the restored folder remains beside it: no staging or temporary entry is left over.
    EXPECT_EQ(QDir(packed.dir.file("Restored")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Dossier"});
}

TEST_P(ZipRoundTrip, EachTransferTypeTakesItsMembersAndReplacesOnlyThem)
{
    // Several patterns separated by spaces select the union of their matches.
    const QString annexes = QStringLiteral("Guide.* Immob.* Banque.dat CptBloc1.dat");
    struct Case {
        QString items;
        QStringList expected;
    };
    const QStringList year = {"Comp2025.dat", "Ecri2025.dat", "Jour2025.idx"};
    const QStringList annexFiles = {"Banque.dat", "CptBloc1.dat", "Guide.dat", "Guide.idx", "Immob.dat", "Immob.idx"};
    const Case cases[] = {
        {"*.*", DossierLayout::topFiles()},
        {"????2025.* " + annexes, year + annexFiles},
        {"????2025.*", year},
        {annexes, annexFiles},
        {"Intitule.dat", {"Intitule.dat"}},
    };
    Packed packed(GetParam());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.toStdString());
        EXPECT_EQ(ZipCount(packed.archive, c.items).count, c.expected.size());
        TempDir target;
        // Comp2024.dat stands for a local file that only the "*.*" case, whose expected list
        // contains it, may overwrite. Local.txt is not in the archive and must survive every case.
        target.write("Comp2024.dat", "local, newer");
        target.write("Local.txt", "not in the archive");
        ASSERT_EQ(ZipExtract(packed.archive, kPassword, c.items, target.path()), ZipStatus::Ok);
        QStringList expected = c.expected + QStringList{"Local.txt"};
        if (!expected.contains("Comp2024.dat"))
            expected.append("Comp2024.dat");
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase), expected);
        // The local text must survive exactly when the case does not restore Comp2024.dat.
        EXPECT_EQ(target.read("Comp2024.dat") == "local, newer", !c.expected.contains("Comp2024.dat"));
        EXPECT_EQ(target.read("Local.txt"), "not in the archive");
    }
}

INSTANTIATE_TEST_SUITE_P(Encryptions, ZipRoundTrip,
                         ::testing::Values(ZipEncryption::Traditional, ZipEncryption::Aes256), [](const auto& info) {
                             return info.param == ZipEncryption::Aes256 ? "Aes256" : "Traditional";
                         });

TEST(ZipAdd, OneNamedFileOrNothing)
{
    TempDir dir;
    dir.write("Tampon.dat", "entries");
    dir.write("Other.dat", "x");
    const QString archive = dir.file("Temp.zip");
    // A plain file name with no wildcard packs that one file.
    ASSERT_EQ(ZipAdd(archive, dir.file("Tampon.dat"), kPassword, ZipEncryption::Traditional).status, ZipStatus::Ok);
    EXPECT_EQ(ZipCount(archive, "*.*").count, 1);
    EXPECT_EQ(ZipCount(archive, "Tampon.dat").count, 1);
    // It holds a whole dossier: nobody but its owner may read it.
    EXPECT_EQ(QFile::permissions(archive) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // Nothing to pack: the archive already there stays as it was, and no new one appears.
    const QByteArray before = dir.read("Temp.zip");
    EXPECT_EQ(ZipAdd(archive, dir.file("Absent.dat"), kPassword, ZipEncryption::Traditional).status,
              ZipStatus::NoMatch);
    EXPECT_EQ(dir.read("Temp.zip"), before);
    // The folder Empty was never created, so the pattern matches nothing.
    EXPECT_EQ(ZipAdd(dir.file("New.zip"), dir.file("Empty/*.*"), kPassword, ZipEncryption::Traditional).status,
              ZipStatus::NoMatch);
    EXPECT_FALSE(QFileInfo::exists(dir.file("New.zip")));
}

TEST(ZipAdd, FileVanishingDuringTheAddKeepsThePreviousArchive)
{
    TempDir dir;
    dir.write("A.dat", DossierLayout::contentOf("Ecri2025.dat"));
    dir.write("Z.dat", "last");
    const QString archive = dir.file("Temp.zip");
    ASSERT_EQ(ZipAdd(archive, dir.file("*.*"), kPassword, ZipEncryption::Traditional).status, ZipStatus::Ok);
    const QByteArray before = dir.read("Temp.zip");

    // Fires at the first progress value above 0, once packing has started. It removes Z.dat, which
    // sorts after A.dat and so is read later.
    const auto removeLast = [&](int percent) {
        if (percent > 0)
            QFile::remove(dir.file("Z.dat"));
    };
    const ZipAddResult added = ZipAdd(archive, dir.file("*.*"), kPassword, ZipEncryption::Traditional, removeLast);
    EXPECT_EQ(added.status, ZipStatus::ReadFailed);
    EXPECT_EQ(added.fault.kind, ZipFault::Kind::FileUnreadable);
    // The fault names the file relative to the folder that is passed in.
    EXPECT_EQ(ZipFaultText(added.fault, dir.path()),
              QStringLiteral("Le fichier 'Z.dat' n'a pas pu être lu : fichier ou dossier introuvable."));
    EXPECT_EQ(dir.read("Temp.zip"), before);
    // Only A.dat and the old archive remain: no partial or temporary archive is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"A.dat", "Temp.zip"}));
}

} // namespace sauvnet
