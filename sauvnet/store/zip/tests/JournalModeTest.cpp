// The restore journal names the dossier's files: readable by the program folder's users only.
#include "store/zip/StagingFolder.h"

#include "testsupport/FileModes.h"
#include "testsupport/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Namespace state, because afterEachMove is a plain function pointer and cannot carry a captured
// path; -1 means no move has run.
QString journalPath;
int modeWhileCommitting = -1;

void noteJournalMode()
{
    // Overwritten on each move, so the value left is the journal's mode during the last one.
    modeWhileCommitting = ModeOf(journalPath);
}

} // namespace

TEST(RestoreJournal, IsTheOwnersOrTheOfficeGroupsWhileTheRestorePlacesItsFiles)
{
    const CommonUmask umask;
    for (const bool groupFolder : {false, true}) {
        SCOPED_TRACE(groupFolder ? "group folder" : "user's folder");
        const TempDir program;
        // A group-owned folder is made only in the group case; the user's case keeps the plain
        // temporary folder.
        ASSERT_TRUE(!groupFolder || MakeGroupFolder(program.path()));
        const int expected = groupFolder ? 0660 : 0600;
        journalPath = program.file(QStringLiteral("Restauration.journal"));
        modeWhileCommitting = -1;
        // Set before the staging folder exists so that every move made by commit calls it, and
        // cleared afterwards so later tests see no hook.
        StagingFolder::afterEachMove = noteJournalMode;
        {
            StagingFolder staging(program.file(QStringLiteral("P00123")), journalPath);
            ASSERT_TRUE(staging.isValid());
            EXPECT_EQ(ModeOf(journalPath), expected);
            QFile staged(staging.stagedFile(QStringLiteral("Dossier.dat")));
            ASSERT_TRUE(staged.open(QIODevice::WriteOnly));
            staged.close();
            ASSERT_TRUE(staging.commit({{QStringLiteral("Dossier.dat"), std::nullopt}}));
        }
        StagingFolder::afterEachMove = nullptr;
        // Still -1 here would mean commit placed no file.
        EXPECT_EQ(modeWhileCommitting, expected);
    }
}

} // namespace sauvnet
