#include "store/zip/ZipArchive.h"
#include "store/zip/tests/ZipFixtures.h"

#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace sauvnet {

// A dossier may hold 100,000 small files: its backup must hold little for each, and its
// archive must count them past what the format's 16-bit fields hold.

namespace {

const QString kPassword = QStringLiteral("Many7S00042");

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapCounted = false; // the sanitizer's allocator keeps its own books
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kHeapCounted = false;
#else
constexpr bool kHeapCounted = true;
#endif
#else
constexpr bool kHeapCounted = true;
#endif

// count journal-like files of about 100 bytes, each different.
QString smallFiles(const TempDir& dir, const QString& folder, int count)
{
    QDir().mkpath(dir.file(folder));
    for (int i = 0; i < count; ++i) {
        QFile file(dir.file(folder + QStringLiteral("/E%1.DAT").arg(i, 6, 10, QChar('0'))));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(i * 7919).repeated(12) + "\r\n");
    }
    return dir.file(folder + "/*.*");
}

#ifdef __GLIBC__
// The most heap in use while an archive of the files matched is written, beyond what was
// in use before.
qint64 peakHeapOfAdd(const TempDir& dir, const QString& pattern)
{
    const auto inUse = [] { return qint64(mallinfo2().uordblks); };
    const qint64 before = inUse();
    qint64 peak = before;
    const ZipAddResult added = ZipAdd(dir.file("Temp.zip"), pattern, kPassword, ZipEncryption::Traditional,
                                      [&](int) { peak = std::max(peak, inUse()); }, {});
    EXPECT_EQ(added.status, ZipStatus::Ok);
    QFile::remove(dir.file("Temp.zip"));
    return peak - before;
}
#endif

} // namespace

TEST(ManyMembers, AnAddHoldsAFewHundredBytesAMemberWhateverTheirNumber)
{
#ifdef __GLIBC__
    if (!kHeapCounted)
        GTEST_SKIP() << "the heap is counted through glibc's allocator";
    const TempDir dir;
    constexpr int kFew = 4000;
    constexpr int kMany = 24000;
    const qint64 few = peakHeapOfAdd(dir, smallFiles(dir, "Few", kFew));
    const qint64 many = peakHeapOfAdd(dir, smallFiles(dir, "Many", kMany));
    // The listed file and its path, the directory record, the name, the pipeline's task.
    EXPECT_LT((many - few) / (kMany - kFew), 512) << few << " then " << many << " bytes";
#else
    GTEST_SKIP() << "the heap is counted through glibc's allocator";
#endif
}

TEST(ManyMembers, MoreMembersThanA16BitCountAreAllReadBack)
{
    const TempDir dir;
    constexpr int kCount = 0x10000 + 10;
    const QString pattern = smallFiles(dir, "Dossier", kCount);
    const ZipAddResult added = ZipAdd(dir.file("Temp.zip"), pattern, kPassword, ZipEncryption::Traditional, {}, {});
    ASSERT_EQ(added.status, ZipStatus::Ok);
    const ZipCountResult verified = ZipVerifyWhole(dir.file("Temp.zip"), kPassword);
    EXPECT_EQ(verified.status, ZipStatus::Ok);
    EXPECT_EQ(verified.count, kCount);
    if (ToolAvailable("unzip")) {
        EXPECT_EQ(RunTool("unzip", {"-tqq", "-P", kPassword, dir.file("Temp.zip")}), 0);
    }
}

} // namespace sauvnet
