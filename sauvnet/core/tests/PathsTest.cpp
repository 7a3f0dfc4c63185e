/*
 * Table-driven tests of the path helpers: FolderPart, JoinPath and NormaliseDossierPath, each
 * under the Windows and the Posix style, plus FileExists and DeleteIfExists on real files in a
 * TempDir. The expectations pin down the trailing-separator and drive-letter edge cases.
 */
#include "core/Paths.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// One trailing separator is ignored before the last component is dropped, so "C:\A\B\" and
// "C:\A\B" both give "C:\A". A path with no separator comes back whole, and "/a" gives "" rather
// than "/".
TEST(FolderPart, DropsTheLastComponent)
{
    struct Case {
        const char* path;
        char separator;
        const char* folder;
    } const cases[] = {
        {"C:\\A\\B\\", '\\', "C:\\A"},
        {"C:\\A\\B", '\\', "C:\\A"},
        {"ABC", '\\', "ABC"},
        {"ABC\\", '\\', "ABC"},
        {"/a/b/", '/', "/a"},
        {"/a", '/', ""},
        {"", '/', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderPart(c.path, QChar(c.separator)), c.folder) << c.path;
}

// A separator that already ends the folder is not doubled.
TEST(JoinPath, PutsExactlyOneSeparator)
{
    EXPECT_EQ(JoinPath("C:\\PROG\\EXP", "Intitule.dat", PathStyle::Windows), "C:\\PROG\\EXP\\Intitule.dat");
    EXPECT_EQ(JoinPath("C:\\D\\", "Intitule.dat", PathStyle::Windows), "C:\\D\\Intitule.dat");
    EXPECT_EQ(JoinPath("/d", "x", PathStyle::Posix), "/d/x");
    EXPECT_EQ(JoinPath("/d/", "x", PathStyle::Posix), "/d/x");
}

// Every result ends with exactly one separator, and an empty path gives the program folder. On
// Windows, a drive-relative path on the program's own drive (matched regardless of case) goes
// under the program folder, so "C:DATA\P00123\" becomes "C:\SAUV\DATA\P00123\". On another drive,
// "D:DATA" is rooted as "D:\DATA". The Posix style treats "C:DATA" as a plain relative name.
TEST(NormaliseDossierPath, BothStyles)
{
    struct Case {
        PathStyle style;
        const char* path;
        const char* program;
        const char* result;
    } const cases[] = {
        {PathStyle::Windows, "P00123\\", "C:\\SAUV", "C:\\SAUV\\P00123\\"},
        {PathStyle::Windows, "C:DATA\\P00123\\", "C:\\SAUV", "C:\\SAUV\\DATA\\P00123\\"},
        {PathStyle::Windows, "c:DATA\\P00123\\", "C:\\SAUV", "C:\\SAUV\\DATA\\P00123\\"},
        {PathStyle::Windows, "D:DATA\\P00123\\", "C:\\SAUV", "D:\\DATA\\P00123\\"},
        {PathStyle::Windows, "C:\\DATA\\P00123\\", "C:\\SAUV", "C:\\DATA\\P00123\\"},
        {PathStyle::Windows, "C:\\PROG\\EXP", "C:\\SAUV", "C:\\PROG\\EXP\\"},
        {PathStyle::Windows, "", "C:\\SAUV", "C:\\SAUV\\"},
        {PathStyle::Posix, "/data/P00123/", "/opt/sauv", "/data/P00123/"},
        {PathStyle::Posix, "/data/P00123", "/opt/sauv", "/data/P00123/"},
        {PathStyle::Posix, "P00123/", "/opt/sauv", "/opt/sauv/P00123/"},
        {PathStyle::Posix, "C:DATA", "/opt/sauv", "/opt/sauv/C:DATA/"},
        {PathStyle::Posix, "", "/opt/sauv", "/opt/sauv/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseDossierPath(c.path, c.program, c.style), c.result) << c.path;
}

// Only a visible regular file counts: a dot-file, a folder, an absent path and an empty string are
// all false. DeleteIfExists raises no error on an absent path and leaves a folder and its contents
// in place.
TEST(FileExists, OnlyVisibleRegularFiles)
{
    TempDir dir;
    const QString plain = dir.write("Dossier.dat", "x");
    const QString hidden = dir.write(".cache", "x");
    dir.write("sub/inner.dat", "x");
    EXPECT_TRUE(FileExists(plain));
    EXPECT_FALSE(FileExists(hidden));
    EXPECT_FALSE(FileExists(dir.file("sub")));
    EXPECT_FALSE(FileExists(dir.file("absent")));
    EXPECT_FALSE(FileExists(""));

    DeleteIfExists(plain);
    DeleteIfExists(dir.file("absent"));
    DeleteIfExists(dir.file("sub"));
    EXPECT_FALSE(QFile::exists(plain));
    EXPECT_TRUE(QFile::exists(dir.file("sub/inner.dat")));
}

} // namespace

} // namespace sauvnet
