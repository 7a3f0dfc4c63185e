// Every file the programs write: a disk that takes only part of it is a failure, and the
// file it was to replace stays as it was, with nothing left beside it.
#include "core/DurableFile.h"
#include "core/AnsiLines.h"
#include "testsupport/ChildProcess.h"
#include "testsupport/ModeChecks.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {
const QByteArray kOld = "old content\r\n";
}

TEST(DurableFile, WriteCutByAFullDiskFailsAndKeepsTheOldFile)
{
    const QByteArray big(14106, 'x');
    struct Case {
        const char* what;
        qint64 limit;
        std::function<bool(const TempDir&)> write;
        bool ok;
    };
    const Case cases[] = {
        {"settings or title lines", 64,
         [](const TempDir& d) { return WriteAnsiLines(d.file("Target"), QStringList(20, QStringLiteral("ligne"))); },
         false},
        {"a whole file", 4096, [&](const TempDir& d) { return WriteFileDurably(d.file("Target"), big); }, false},
        {"a copy", 4096, [](const TempDir& d) { return CopyFileDurably(d.file("Source"), d.file("Target")); }, false},
        {"a copy that fits", 1 << 20,
         [](const TempDir& d) { return CopyFileDurably(d.file("Source"), d.file("Target")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("Target", kOld);
        dir.write("Source", big);
        EXPECT_EQ(RunUnderFileSizeLimit(c.limit, [&] { return c.write(dir); }), c.ok);
        EXPECT_EQ(dir.read("Target"), c.ok ? big : kOld);
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll(QStringLiteral("Source"));
        EXPECT_EQ(left, QStringList{"Target"});
    }
}

// A link planted at the name is replaced by the file; what it points to is never written.
TEST(DurableFile, ALinkAtTheNameIsReplacedAndWhatItPointsToStaysAsItWas)
{
    const std::function<bool(const TempDir&)> writes[] = {
        [](const TempDir& d) { return WriteFileDurably(d.file("folder/Target"), "new"); },
        [](const TempDir& d) { return CopyFileDurably(d.file("Source"), d.file("folder/Target")); },
    };
    for (const bool dangling : {false, true})
        for (const auto& write : writes) {
            SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
            TempDir dir;
            dir.write("Source", "new");
            dir.write("folder/Keep", "");
            if (!dangling)
                dir.write("elsewhere/Precious", kOld);
            ASSERT_TRUE(QFile::link(dir.file("elsewhere/Precious"), dir.file("folder/Target")));
            ASSERT_TRUE(write(dir));
            EXPECT_FALSE(IsLink(dir.file("folder/Target")));
            EXPECT_EQ(dir.read("folder/Target"), "new");
            EXPECT_EQ(QFile::exists(dir.file("elsewhere/Precious")), !dangling);
            EXPECT_EQ(dir.read("elsewhere/Precious"), dangling ? QByteArray() : kOld);
            EXPECT_EQ(QDir(dir.file("folder")).entryList(QDir::Files | QDir::Hidden), QStringList({"Keep", "Target"}));
        }
}

// The file keeps the mode of the one it replaces; a new file gets the umask's.
TEST(DurableFile, KeepsTheModeOfTheFileItReplacesOrTakesTheUmasks)
{
    struct Case {
        const char* what;
        mode_t umask;
        int before; // -1: no file, -2: a link to a file of mode 0600
        int after;
    };
    const Case cases[] = {
        {"a payroll file", 022, 0600, 0600},      {"a group's file", 022, 0640, 0640}, {"a new file", 022, -1, 0644},
        {"a new file, umask 077", 077, -1, 0600}, {"a link replaced", 022, -2, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedUmask umask(c.umask);
        TempDir dir;
        if (c.before == -2)
            QFile::link(dir.write("Linked", kOld), dir.file("Target")) && SetMode(dir.file("Linked"), 0600);
        else if (c.before >= 0)
            SetMode(dir.write("Target", kOld), mode_t(c.before));
        ASSERT_TRUE(WriteFileDurably(dir.file("Target"), "new"));
        EXPECT_EQ(ModeOf(dir.file("Target")), c.after);
        EXPECT_EQ(dir.read("Target"), "new");
    }
}

} // namespace sauvnet
