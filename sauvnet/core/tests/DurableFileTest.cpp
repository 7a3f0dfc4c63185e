// Every file the programs write: a disk that takes only part of it is a failure, and the
// file it was to replace stays as it was, with nothing left beside it.
#include "core/DurableFile.h"
#include "core/AnsiLines.h"
#include "testsupport/ChildProcess.h"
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

} // namespace sauvnet
