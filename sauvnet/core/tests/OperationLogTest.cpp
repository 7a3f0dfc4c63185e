// The program folder's log: dated lines, kept under its size by one older file.
#include "core/OperationLog.h"

#include "testsupport/FileModes.h"
#include "testsupport/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sauvnet {

TEST(OperationLog, LinesAreDatedAndTheFileStaysBounded)
{
    TempDir dir;
    const OperationLog log(dir.path(), QStringLiteral("sauvnet-cli"));
    log.write(QStringLiteral("échec : Connection au site impossible.\r\n\r\nLe serveur ne répond plus."));
    const QStringList lines = QString::fromUtf8(dir.read(QStringLiteral("Sauvnet.log"))).split(u'\n');
    ASSERT_EQ(lines.size(), 4); // three lines and the final end of line
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" sauvnet-cli[")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("] échec : Connection au site impossible.")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("] Le serveur ne répond plus.")));

    const QString line = QString(200, u'x');
    for (qint64 written = 0; written < 3 * OperationLog::kMaxBytes; written += line.size())
        log.write(line);
    EXPECT_LT(QFile(log.path()).size(), OperationLog::kMaxBytes + 1024);
    EXPECT_GE(QFile(log.path() + QStringLiteral(".1")).size(), OperationLog::kMaxBytes);
    EXPECT_LT(QFile(log.path() + QStringLiteral(".1")).size(), OperationLog::kMaxBytes + 1024);
}

// The log tells which dossiers went where and why they failed: no other account reads it,
// except the office group of a shared program folder, which must be able to add to it.
TEST(OperationLog, ModesAreTheOwnersOrTheOfficeGroupsAndNeverWider)
{
    const CommonUmask umask;
    const struct {
        const char* name;
        bool groupFolder;
        int logMode;   // of a log left by an older version; 0: none
        bool logFull;  // that log is moved to Sauvnet.log.1 at this write
        int olderMode; // of a Sauvnet.log.1 left by it; 0: none
        int logAfter;
        int olderAfter; // -1: none
    } cases[] = {
        {"new log", false, 0, false, 0, 0600, -1},
        {"new log in a group folder", true, 0, false, 0, 0660, -1},
        {"log readable by all", false, 0644, false, 0666, 0600, 0600},
        {"log readable by all in a group folder", true, 0666, false, 0644, 0660, 0640},
        {"narrower log kept", true, 0600, false, 0, 0600, -1},
        {"full log readable by all", false, 0644, true, 0, 0600, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        ASSERT_TRUE(!c.groupFolder || MakeGroupFolder(dir.path()));
        const QString log = dir.file(QStringLiteral("Sauvnet.log"));
        const QString older = log + QStringLiteral(".1");
        if (c.logMode) {
            dir.write(QStringLiteral("Sauvnet.log"), QByteArray(c.logFull ? OperationLog::kMaxBytes : 10, 'x'));
            ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), mode_t(c.logMode)), 0);
        }
        if (c.olderMode) {
            dir.write(QStringLiteral("Sauvnet.log.1"), "older lines\n");
            ASSERT_EQ(::chmod(QFile::encodeName(older).constData(), mode_t(c.olderMode)), 0);
        }
        OperationLog(dir.path(), QStringLiteral("Sauvnet")).write(QStringLiteral("début"));
        EXPECT_EQ(ModeOf(log), c.logAfter);
        EXPECT_EQ(ModeOf(older), c.olderAfter);
    }
}

TEST(OperationLog, ASymbolicLinkInPlaceOfTheLogIsNotFollowed)
{
    const TempDir dir;
    const QString target = dir.write(QStringLiteral("elsewhere"), "kept\n");
    ASSERT_TRUE(QFile::link(target, dir.file(QStringLiteral("Sauvnet.log"))));
    OperationLog(dir.path(), QStringLiteral("Sauvnet")).write(QStringLiteral("début"));
    EXPECT_EQ(dir.read(QStringLiteral("elsewhere")), "kept\n");
}

} // namespace sauvnet
