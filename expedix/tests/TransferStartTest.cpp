#include "expedix/TransferStart.h"

#include "core/JobFile.h"
#include "expedix/tests/StandInSauvnet.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

TEST(TransferStart, JobFileBytes)
{
    TempDir dir;
    // The third field plays no part in the job lines.
    const ExpedixFields fields{"00123", "GARAGE DU CENTRE \u00c9T\u00c9 \u20ac", "ignored"};
    ASSERT_TRUE(WriteJobFile(dir.path(), ExpedixJobLines("C:\\Compta", fields)));
    // Lines end with CRLF, and the title is in Windows-1252 (É is 0xC9, € is 0x80). The folder
    // text "C:\Compta" is written as given, whatever the platform.
    EXPECT_EQ(dir.read("Sauvnet.tmp"), QByteArray("1\r\nC:\\Compta\r\nP00123\r\nGARAGE DU CENTRE \xc9T\xc9 \x80\r\n"));
}

TEST(TransferStart, CopyOfTheChosenFile)
{
    struct Case {
        const char* name;
        QString chosen; // relative to the program folder
        CopyOutcome outcome;
        QByteArray tamponAfter; // content of the program folder's Tampon.dat
    };
    const Case cases[] = {
        {"the folder's own file", "Tampon.dat", CopyOutcome::Skipped, "own"},
        {"the own file spelt another way", "sub/../Tampon.dat", CopyOutcome::Skipped, "own"},
        {"the own file through a link", "link/Tampon.dat", CopyOutcome::Skipped, "own"},
        {"another file replaces it", "sub/tampon.dat", CopyOutcome::Copied, "chosen"},
        // On a case-sensitive disk this name is another file, and Sauvnet must send it.
        {"a distinct file differing only in case", "TAMPON.DAT", CopyOutcome::Copied, "upper"},
        {"unreadable source leaves it whole", "sub/missing/Tampon.dat", CopyOutcome::Failed, "own"},
    };
    // Each case starts from a fresh folder. It holds Tampon.dat "own", sub/tampon.dat "chosen",
    // TAMPON.DAT "upper", and a link named "link" back to the folder itself.
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("Tampon.dat", "own");
        dir.write("sub/tampon.dat", "chosen");
        dir.write("TAMPON.DAT", "upper");
        QFile::link(dir.path(), dir.file("link"));
        EXPECT_EQ(CopyTamponToProgramFolder(dir.file(c.chosen), dir.path()), c.outcome) << c.name;
        EXPECT_EQ(dir.read("Tampon.dat"), c.tamponAfter) << c.name;
        // Only Tampon.dat and TAMPON.DAT may remain at the top level. A temporary file left by the
        // copy would match "*.dat*" and raise the count.
        EXPECT_EQ(QDir(dir.path()).entryList({"*.dat*", "*.DAT"}, QDir::Files).size(), 2) << c.name << ": no leftovers";
    }
}

TEST(TransferStart, HandsOverAndDoesNotWait)
{
    TempDir dir;
    StandInSauvnet sauvnet(dir);
    const QString source = dir.write("member/Tampon.dat", "entries");
    // No refusal means every step passed, Sauvnet's start included.
    EXPECT_FALSE(StartTransfer({"00123", "GARAGE", source}, dir.path()));
    EXPECT_FALSE(sauvnet.finished()) << "returned only after Sauvnet ended";
    ASSERT_TRUE(sauvnet.waitFor("started"));
    EXPECT_EQ(sauvnet.record(), "started args=0\n1\r\n" + dir.path().toUtf8() + "\r\nP00123\r\nGARAGE\r\n");
    EXPECT_EQ(dir.read("Tampon.dat"), "entries");
    sauvnet.release();
    EXPECT_TRUE(sauvnet.waitFor("finished"));
}

TEST(TransferStart, FailuresStopTheHandOver)
{
    TempDir dir;
    const QString source = dir.write("member/Tampon.dat", "entries");

    // No Sauvnet beside Expedix: said so, and no job is left for a later start.
    auto refusal = StartTransfer({"00123", "GARAGE", source}, dir.path());
    // There is no Sauvnet program in this folder, so the start fails after the job file was
    // written, and that file must be deleted again.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Impossible de lancer le programme Sauvnet !");
    EXPECT_FALSE(QFile::exists(dir.file("Sauvnet.tmp")));

    // Tampon.dat cannot be replaced (a folder holds its name): Sauvnet is not started.
    TempDir blocked;
    StandInSauvnet sauvnet(blocked);
    QDir().mkpath(blocked.file("Tampon.dat"));
    refusal = StartTransfer({"00123", "GARAGE", source}, blocked.path());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Impossible de copier le fichier Tampon.dat dans le dossier du programme !");
    EXPECT_EQ(refusal->focus, ExpedixField::Tampon);
    EXPECT_FALSE(QFile::exists(blocked.file("Sauvnet.tmp")));
    EXPECT_FALSE(sauvnet.waitFor("started", 300));
}

} // namespace

} // namespace sauvnet
