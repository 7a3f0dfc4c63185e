// A restore of a large dossier killed at any point ends, after the next start, with the
// dossier wholly as it was or wholly restored: no file missing, no mix, nothing left aside.
#include "store/zip/StagingFolder.h"
#include "store/zip/StagingPlaces.h"
#include "store/zip/ZipArchive.h"
#include "store/zip/tests/ZipFixtures.h"

#include "testsupport/ChildProcess.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>
#include <unistd.h>

namespace sauvnet {

namespace {

const QString kPassword = QStringLiteral("Clé7P00123");
// Long names make a large list of files; at this count a journal that listed them ran to
// megabytes and was read only in part.
constexpr int kFiles = 20000;

// Tens of thousands of files are written and removed per case: in memory, where the disk's
// own cost of removing a file (milliseconds on some) does not count.
QString memoryFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

QString nameOf(int i)
{
    return QStringLiteral("%1-%2.dat").arg(i, 5, 10, QLatin1Char('0')).arg(QString(190, u'n'));
}

void writeDossier(const QString& folder, const QByteArray& prefix)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (int i = 0; i < kFiles; ++i)
        WriteBytes(folder + u'/' + nameOf(i), prefix + QByteArray::number(i));
    WriteBytes(folder + QStringLiteral("/Local.txt"), "not in the archive");
}

// How many files hold the new content, the old one, or are missing.
struct Census {
    int fresh = 0;
    int old = 0;
    int missing = 0;
};

Census census(const QString& folder)
{
    Census c;
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray bytes = ReadBytes(folder + u'/' + nameOf(i));
        (bytes == "new " + QByteArray::number(i)   ? c.fresh
         : bytes == "old " + QByteArray::number(i) ? c.old
                                                   : c.missing)++;
    }
    return c;
}

QStringList besideTheDossier(const QString& parent)
{
    return QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Where the killed run stops: at half the bytes staged, when file `at` has stepped aside
// for its replacement, or after `at` files moved in.
struct Kill {
    enum class Where { Staging, SetAside, Moved } where;
    int at;
};

int g_count;
int g_stopAt;

void countAndStop()
{
    if (++g_count == g_stopAt)
        ::_exit(9);
}

std::optional<bool> extractKilled(const QString& archive, const QString& dossier, const QString& journal, Kill kill)
{
    return RunInChild([&] {
        g_count = 0;
        g_stopAt = kill.at;
        if (kill.where == Kill::Where::SetAside)
            StagingPlaces::afterSettingAside = countAndStop;
        if (kill.where == Kill::Where::Moved)
            StagingFolder::afterEachMove = countAndStop;
        const auto progress = [&](int percent) {
            if (kill.where == Kill::Where::Staging && percent >= 50)
                ::_exit(9);
        };
        return ZipExtract(archive, kPassword, QStringLiteral("*.*"), dossier, progress, journal) == ZipStatus::Ok;
    });
}

class RestoreKill : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_source = new TempDir(memoryFolder());
        writeDossier(s_source->file(QStringLiteral("Dossier")), "new ");
        QFile::remove(s_source->file(QStringLiteral("Dossier/Local.txt")));
        ASSERT_EQ(ZipAdd(s_source->file(QStringLiteral("Temp.zip")), s_source->file(QStringLiteral("Dossier/*.*")),
                         kPassword, ZipEncryption::Traditional)
                      .status,
                  ZipStatus::Ok);
    }
    static void TearDownTestSuite()
    {
        delete s_source;
        s_source = nullptr;
    }
    static QString archive() { return s_source->file(QStringLiteral("Temp.zip")); }

    TempDir m_dir{memoryFolder()};
    QString m_dossier = m_dir.file(QStringLiteral("compta/P00123"));
    QString m_journal = m_dir.file(QStringLiteral("Restauration.journal"));

private:
    static inline TempDir* s_source = nullptr;
};

} // namespace

TEST_F(RestoreKill, ALargeDossierEndsWhollyOldOrWhollyNew)
{
    const Kill kills[] = {{Kill::Where::Staging, 0},
                          {Kill::Where::SetAside, 1},
                          {Kill::Where::SetAside, kFiles - 7},
                          {Kill::Where::Moved, kFiles / 2},
                          {Kill::Where::Moved, kFiles}};
    for (const Kill& kill : kills) {
        SCOPED_TRACE(std::to_string(int(kill.where)) + " " + std::to_string(kill.at));
        writeDossier(m_dossier, "old ");
        ASSERT_EQ(extractKilled(archive(), m_dossier, m_journal, kill), std::nullopt);
        StagingPlaces::afterSettingAside = nullptr;

        const ZipRecovery recovery = ZipRecoverExtraction(m_journal); // the next start
        const Census after = census(m_dossier);
        EXPECT_EQ(after.missing, 0);
        if (kill.where == Kill::Where::Staging) {
            EXPECT_EQ(recovery.outcome, ZipRecovery::Outcome::Undone);
            EXPECT_EQ(after.old, kFiles);
        } else {
            EXPECT_EQ(recovery.outcome, ZipRecovery::Outcome::Completed);
            EXPECT_EQ(after.fresh, kFiles);
            EXPECT_EQ(recovery.placed, kFiles - (kill.where == Kill::Where::Moved ? kill.at : kill.at - 1));
        }
        EXPECT_EQ(ReadBytes(m_dossier + QStringLiteral("/Local.txt")), "not in the archive");
        EXPECT_EQ(besideTheDossier(m_dir.file(QStringLiteral("compta"))), QStringList{QStringLiteral("P00123")});
        EXPECT_FALSE(QFile::exists(m_journal));
    }
}

// A file that cannot take its place at the next start (a folder now stands there) keeps both
// its new copy and the copy set aside for it, and the recovery says where.
TEST_F(RestoreKill, AFileThatCannotBePlacedKeepsBothCopies)
{
    writeDossier(m_dossier, "old ");
    const int stuck = 11;
    ASSERT_EQ(extractKilled(archive(), m_dossier, m_journal, {Kill::Where::SetAside, stuck + 1}), std::nullopt);
    StagingPlaces::afterSettingAside = nullptr;
    const QString target = m_dossier + u'/' + nameOf(stuck);
    ASSERT_TRUE(QDir().mkdir(target));

    const ZipRecovery recovery = ZipRecoverExtraction(m_journal);
    EXPECT_EQ(recovery.outcome, ZipRecovery::Outcome::Unfinished);
    EXPECT_EQ(recovery.left, 2);
    EXPECT_EQ(census(m_dossier).fresh, kFiles - 1);
    const StagingPlaces kept{recovery.kept, m_dossier};
    EXPECT_EQ(ReadBytes(kept.staged(nameOf(stuck))), "new " + QByteArray::number(stuck));
    EXPECT_EQ(ReadBytes(kept.replaced(nameOf(stuck))), "old " + QByteArray::number(stuck));
    EXPECT_FALSE(QFile::exists(m_journal));
}

// A journal cut short, or of a kind this version does not write, moves nothing.
TEST_F(RestoreKill, AJournalThatCannotBeReadWholeMovesNothing)
{
    writeDossier(m_dossier, "old ");
    ASSERT_EQ(extractKilled(archive(), m_dossier, m_journal, {Kill::Where::Moved, 100}), std::nullopt);
    QFile file(m_journal);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    ASSERT_TRUE(file.resize(whole.size() - 4));
    file.close();

    const ZipRecovery recovery = ZipRecoverExtraction(m_journal);
    EXPECT_EQ(recovery.outcome, ZipRecovery::Outcome::Damaged);
    EXPECT_EQ(recovery.kept, m_journal + QStringLiteral(".endommage"));
    EXPECT_EQ(ReadBytes(recovery.kept), whole.left(whole.size() - 4));
    EXPECT_EQ(census(m_dossier).fresh, 100);
    EXPECT_EQ(census(m_dossier).missing, 0);
}

} // namespace sauvnet
