// What a killed run leaves is mended by the next run in the program folder, whatever
// command it is.
#include "cli/tests/CliStation.h"

#include "core/ProgramFiles.h"
#include "store/zip/StagingFolder.h"
#include "store/zip/ZipArchive.h"
#include "testsupport/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace sauvnet {

namespace {

// Any command run in the program folder first mends what an earlier run left, so this harmless
// command serves in each test.
const QStringList kDate{"date", "--numero", "P00123", "--intitule", "DUPONT", "--aga", "AGA28"};

} // namespace

TEST(CliRecovery, NextRunCompletesARestoreKilledWhilePlacingItsFiles)
{
    const CliStation s;
    // The full sample dossier is packed into Temp.zip with password "k", as a restore would find
    // it.
    TempDir source;
    const auto files = CliStation::sampleDossier();
    for (auto it = files.begin(); it != files.end(); ++it)
        source.write(it.key(), it.value());
    const QString archive = s.program.file(QStringLiteral("Temp.zip"));
    ASSERT_EQ(
        ZipAdd(archive, source.file(QStringLiteral("*.*")), QStringLiteral("k"), ZipEncryption::Traditional).status,
        ZipStatus::Ok);
    // The dossier on disk holds "older " contents, so restored files can be told from the ones not
    // yet placed.
    auto older = files;
    for (auto it = older.begin(); it != older.end(); ++it)
        it.value() = "older " + it.key().toUtf8();
    s.writeDossier(older);

    // Extraction runs in a child process whose hook calls _exit(9) after the third file move,
    // leaving a half-placed dossier and its restore journal behind.
    const auto died = RunInChild([&] {
        StagingFolder::afterEachMove = [] {
            // A static counter, so moves are counted across every call of the hook within the
            // child.
            static int moves = 0;
            if (++moves == 3)
                ::_exit(9);
        };
        return ZipExtract(archive, QStringLiteral("k"), QStringLiteral("*.*"), s.dossierFolder(), {},
                          ProgramFiles{s.program.path()}.restoreJournal())
               == ZipStatus::Ok;
    });
    // An empty result is what the test expects from a child that left through the hook instead of
    // returning.
    ASSERT_EQ(died, std::nullopt);
    ASSERT_NE(s.dossierFiles(), files); // half restored, half older

    // Said in one line, on the terminal and in the log.
    const QString said = QStringLiteral("Restauration interrompue terminée : le dossier %1 est entièrement restauré "
                                        "(%2 fichiers mis en place à ce démarrage).")
                             .arg(s.dossierFolder())
                             .arg(files.size() - 3);
    // The sample has 8 files and 3 were moved before the kill, so the next run reports placing 8 -
    // 3 = 5, on the first line of standard error.
    EXPECT_TRUE(s.run(kDate).err.startsWith(said + u'\n'));
    EXPECT_TRUE(QString::fromUtf8(s.program.read(QStringLiteral("Sauvnet.log"))).contains(said));
    EXPECT_EQ(s.dossierFiles(), files);
    // Recovery also deletes the journal and Temp.zip, and leaves compta holding only the dossier
    // P00123, with no staging entry left over.
    EXPECT_FALSE(QFile::exists(ProgramFiles{s.program.path()}.restoreJournal()));
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_EQ(QDir(s.program.file(QStringLiteral("compta")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"P00123"});
}

// The cleanup must tell a packing's temporary name from a user's look-alike file: the first is
// removed, the second kept.
TEST(CliRecovery, ArchiveOfAPackingKilledMidwayIsRemoved)
{
    const CliStation s;
    // The temporary name a packing writes to, and a file of the user's that only looks alike.
    const QString partial = s.program.file(QStringLiteral("Temp.zip.q7XbQ2"));
    const QString notes = s.program.file(QStringLiteral("Temp.zip.notes"));
    for (const QString& path : {partial, notes}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Both files get the same zip-like content, so only the name can decide which one goes.
        file.write("PK\x03\x04 half an archive");
    }
    s.run(kDate);
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_TRUE(QFile::exists(notes));
}

TEST(CliRecovery, BackupLeftUnderItsSetAsideNameIsPutBackAndSaid)
{
    const CliStation s;
    s.writeDossier(CliStation::sampleDossier());
    // A real backup first, so the server holds P00123-DUPONT.zip.
    ASSERT_EQ(s.run({"sauvegarder", "--dossier", s.dossierFolder(), "--numero", "P00123", "--intitule", "DUPONT",
                     "--aga", "AGA28"})
                  .exitCode,
              0);
    // A replacement cut between its two renames, on a server that refuses to rename over a file.
    const QString folder = s.fx.agaFolder(QStringLiteral("AGA28"));
    // Moving it to the set-aside name mimics a replacement cut after the old file was moved aside
    // but before the new one took its place.
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/P00123-DUPONT.zip"),
                              folder + QStringLiteral("/~P00123-DUPONT.zip.poste-4242-1f.ancien")));
    // Any command then puts the file back, says so on standard output, and carries on with its own
    // work.
    const CliResult r = s.run(kDate);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.startsWith(QStringLiteral("Le fichier P00123-DUPONT.zip, laissé de côté par un envoi interrompu, a "
                                        "été remis en place sur Internet.")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Dernière sauvegarde Internet")));
    EXPECT_EQ(s.remoteNames(QStringLiteral("AGA28")), QStringList{"P00123-DUPONT.zip"});
}

} // namespace sauvnet
