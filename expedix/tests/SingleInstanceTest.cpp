#include "widgets/SingleInstance.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

bool listening(const QString& name)
{
    for (int i = 0; i < 100; ++i) {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// A second start of the real program in the same folder ends at once, without a window
// and without touching Expedix.ini, while the first runs on.
TEST(ExpedixProgram, SecondStartEndsAndLeavesTheFirst)
{
    TempDir dir;
    const QString program = dir.file("Expedix");
    ASSERT_TRUE(QFile::copy(QStringLiteral(EXPEDIX_PROGRAM), program));
    QProcess first;
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(listening(SingleInstance::messengerName("Expedix", QDir::toNativeSeparators(dir.path()))));

    QProcess second;
    second.start(program, {});
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(dir.file("Expedix.ini")));

    first.terminate();
    EXPECT_TRUE(first.waitForFinished(5000));
}

} // namespace

} // namespace sauvnet
