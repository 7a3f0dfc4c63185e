// One run per program folder, across processes, paths, environments and accounts.
#include "core/ProgramLock.h"

#include "testsupport/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace sauvnet {

namespace {

constexpr int kTrials = 8;
constexpr int kHoldMs = 100;
constexpr int kDeadlineMs = 20000;

// A second start of the folder: how it reaches the folder and with what.
struct Start {
    const char* what;
    std::function<QString(const TempDir&)> folder;
    QProcessEnvironment env;
    QStringList wrapper; // a command that runs the probe, e.g. under another account
};

QString direct(const TempDir& dir)
{
    return dir.file("prog");
}

QString throughLink(const TempDir& dir)
{
    QFile::link(dir.file("prog"), dir.file("link"));
    return dir.file("link");
}

QProcessEnvironment otherEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"USER", "LOGNAME", "HOME", "TMPDIR", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), QStringLiteral("/nonexistent/autre"));
    return env;
}

// Run as root, a start can be made under another account (nobody) for real; empty
// otherwise.
QStringList asAnotherAccount()
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return {};
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
            QStringLiteral("--clear-groups")};
}

void startProbe(QProcess& p, const QString& folder, const Start& start)
{
    p.setProcessEnvironment(start.env);
    const QStringList args{QStringLiteral(LOCK_PROBE), folder, QString::number(kHoldMs)};
    const QStringList command = start.wrapper + args;
    p.start(command.first(), command.mid(1));
}

// Exit statuses of two probes started together, one plain, one as `second` says.
QList<int> raceOnce(const TempDir& dir, const Start& second)
{
    QProcess a;
    QProcess b;
    startProbe(a, direct(dir), Start{"", direct, QProcessEnvironment::systemEnvironment(), {}});
    startProbe(b, second.folder(dir), second);
    QList<int> codes;
    for (QProcess* p : {&a, &b}) {
        if (!p->waitForFinished(kDeadlineMs)) {
            p->kill();
            p->waitForFinished(kDeadlineMs);
        }
        codes << (p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1);
    }
    return codes;
}

TEST(ProgramLock, TwoRunsStartedTogetherNeverBothRun)
{
    const QProcessEnvironment same = QProcessEnvironment::systemEnvironment();
    QList<Start> starts{
        {"same path", direct, same, {}},
        {"through a symbolic link to the folder", throughLink, same, {}},
        {"another user name, home and temporary folder", direct, otherEnvironment(), {}},
    };
    if (const QStringList other = asAnotherAccount(); !other.isEmpty())
        starts.append({"another account", direct, same, other});
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        TempDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.file("prog")));
        // Every account may enter the folder; the lock alone keeps the runs apart.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(dir.file("prog"), QFileDevice::Permissions(0x7777));
        int refused = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            const QList<int> codes = raceOnce(dir, start);
            EXPECT_FALSE(codes.contains(3)) << "two runs at once, trial " << trial;
            EXPECT_TRUE(codes.contains(0)) << codes[0] << " " << codes[1];
            for (int code : codes)
                EXPECT_TRUE(code == 0 || code == 1) << code;
            refused += int(codes.count(1));
        }
        EXPECT_GT(refused, 0); // the runs did overlap, and the lock told them apart
    }
}

TEST(ProgramLock, ALockFileLeftBehindDoesNotBlock)
{
    const struct {
        const char* what;
        QByteArray content;
        QFileDevice::Permissions permissions;
    } cases[] = {
        {"empty, readable by all", "", QFileDevice::Permissions(0x6644)},
        {"with text, owner only", "12345\n", QFileDevice::Permissions(0x6600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString path = ProgramLock::lockFilePath(dir.path(), QStringLiteral("Sauvnet"));
        dir.write(QStringLiteral("Sauvnet.lock"), c.content);
        QFile::setPermissions(path, c.permissions);
        const ProgramLock lock(dir.path(), QStringLiteral("Sauvnet"));
        EXPECT_TRUE(lock.taken());
        EXPECT_EQ(ProgramLock(dir.path(), QStringLiteral("Sauvnet")).outcome(), ProgramLock::Outcome::HeldElsewhere);
        EXPECT_EQ(ProgramLock(dir.path(), QStringLiteral("Expedix")).outcome(), ProgramLock::Outcome::Taken);
    }
}

// The lock file is as writable as the folder: shared by those who share the folder,
// and nobody else's to take.
TEST(ProgramLock, TheLockFileIsWritableByWhoeverMayWriteTheFolder)
{
    const struct {
        const char* what;
        QFileDevice::Permissions folder;
        QFileDevice::Permissions lockFile;
    } cases[] = {
        {"owner's folder", QFileDevice::Permissions(0x7755), QFileDevice::Permissions(0x6600)},
        {"group's folder", QFileDevice::Permissions(0x7775), QFileDevice::Permissions(0x6660)},
        {"everybody's folder", QFileDevice::Permissions(0x7777), QFileDevice::Permissions(0x6666)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(QFile::setPermissions(dir.path(), c.folder));
        const ProgramLock lock(dir.path(), QStringLiteral("Sauvnet"));
        ASSERT_TRUE(lock.taken());
        const QFileDevice::Permissions mask(0x6666);
        EXPECT_EQ(QFile::permissions(dir.file(QStringLiteral("Sauvnet.lock"))) & mask, c.lockFile);
    }
}

// An account that may read the folder but not write in it can neither create the lock
// file nor open it for writing: it cannot hold the folder's runs back.
TEST(ProgramLock, AnAccountThatCannotWriteTheFolderCannotHoldItsRunsBack)
{
    const QStringList other = asAnotherAccount();
    if (other.isEmpty())
        GTEST_SKIP() << "needs root and setpriv to start a run under another account";
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "lock file readable by all" : "no lock file yet");
        TempDir dir;
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755)));
        if (existing)
            QFile::setPermissions(dir.write(QStringLiteral("Sauvnet.lock"), {}), QFileDevice::Permissions(0x6644));
        QProcess intruder;
        intruder.start(other.first(),
                       other.mid(1)
                           + QStringList{QStringLiteral(LOCK_PROBE), dir.path(), QString::number(kDeadlineMs)});
        ASSERT_TRUE(intruder.waitForFinished(kDeadlineMs));
        EXPECT_EQ(intruder.exitCode(), 4);
        EXPECT_TRUE(ProgramLock(dir.path(), QStringLiteral("Sauvnet")).taken());
    }
}

TEST(ProgramLock, ARunKilledReleasesTheFolder)
{
    TempDir dir;
    QProcess run;
    run.start(QStringLiteral(LOCK_PROBE), {dir.path(), QString::number(kDeadlineMs)});
    ASSERT_TRUE(run.waitForStarted(kDeadlineMs));
    for (int i = 0; i < kDeadlineMs / 20 && !QFile::exists(dir.file("inside")); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(dir.file("inside")));
    EXPECT_FALSE(ProgramLock(dir.path(), QStringLiteral("Sauvnet")).taken());
    run.kill();
    ASSERT_TRUE(run.waitForFinished(kDeadlineMs));
    EXPECT_TRUE(ProgramLock(dir.path(), QStringLiteral("Sauvnet")).taken());
}

TEST(ProgramLock, AFolderThatCannotHoldTheLockFileIsNoRun)
{
    TempDir dir;
    EXPECT_EQ(ProgramLock(dir.file("absent"), QStringLiteral("Sauvnet")).outcome(), ProgramLock::Outcome::Failed);
    // A symbolic link under the lock's name is never followed.
    QFile::link(dir.file("elsewhere"), dir.file("Sauvnet.lock"));
    EXPECT_EQ(ProgramLock(dir.path(), QStringLiteral("Sauvnet")).outcome(), ProgramLock::Outcome::Failed);
    EXPECT_FALSE(QFile::exists(dir.file("elsewhere")));
}

} // namespace

} // namespace sauvnet
