/*
 * Tests CalculatorLauncher. It must start the first candidate program it finds in the given
 * folders and must not start a second copy while that process runs. When none can be started it
 * must report failure with pid 0. A shell script that sleeps serves as the program the launcher
 * finds.
 */
#include "receive/Calculator.h"
#include "testsupport/TempDir.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace sauvnet {

namespace {

// A folder holding a stand-in calculator that just waits.
struct FakeCalculator {
    TempDir dir;
    FakeCalculator()
    {
        const QString path = dir.write("fakecalc", "#!/bin/sh\nexec sleep 30\n");
        // The owner's execute bit is needed for the script to be started at all.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

bool waitEnded(const CalculatorLauncher& launcher)
{
    // This polls at most 300 times at 10 ms, so it gives up after about 3 seconds.
    for (int i = 0; i < 300; ++i) {
        if (!launcher.running())
            return true;
        QThread::msleep(10);
    }
    return false;
}

TEST(Calculator, StartedOnceWhileItRuns)
{
    FakeCalculator fake;
    // The first candidate does not exist, so the launcher must fall through to the second name.
    CalculatorLauncher launcher({"no-such-calculator", "fakecalc"}, {fake.dir.path()});
    ASSERT_TRUE(launcher.show());
    const qint64 first = launcher.pid();
    ASSERT_GT(first, 0);
    EXPECT_TRUE(launcher.show());
    EXPECT_EQ(launcher.pid(), first);

    ::kill(static_cast<pid_t>(first), SIGTERM);
    ASSERT_TRUE(waitEnded(launcher));
    EXPECT_TRUE(launcher.show());
    EXPECT_NE(launcher.pid(), first);
    ::kill(static_cast<pid_t>(launcher.pid()), SIGTERM);
}

TEST(Calculator, NothingWhenNoneCanBeStarted)
{
    TempDir empty;
    CalculatorLauncher launcher({"no-such-calculator"}, {empty.path()});
    EXPECT_FALSE(launcher.show());
    EXPECT_EQ(launcher.pid(), 0);
}

} // namespace

} // namespace sauvnet
