/*
 * Tests the job file Sauvnet.tmp and its neighbours in a program folder. ReadJobMode turns the
 * first line into a whole number, and ReadJobLines returns a fixed count of lines, padding missing
 * ones with empty strings. WriteJobFile, ReadJobLines and DeleteJobFile are checked as a round
 * trip that uses CRLF endings and one byte per accented letter. Further tests cover the
 * Intitule.dat title, the AGA code list and its display names, StoredAgaDest reading DossierFTP
 * from an ini file, and AgaRightsGranted fed by GetAgaMode. Each case gets a fresh TempDir, so no
 * file carries over from one case to the next.
 */
#include "core/JobFile.h"
#include "core/AgaCodes.h"
#include "core/TitleFile.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Leading spaces are skipped and the leading digits are taken, so "2abc" and "2.5" both give 2.
// Text with no leading digit, and an empty file, give 0. Only a missing file gives -1, which the
// final check makes in a folder with no Sauvnet.tmp.
TEST(ReadJobMode, FirstLineAsWholeNumber)
{
    struct Case {
        QByteArray content; // empty name = no job file
        long long mode;
    } const cases[] = {
        {"1\r\nC:\\PROG\\EXP\r\nP00123\r\nTitre\r\n", 1},
        {"2\r\n", 2},
        {" 2 \r\n", 2},
        {"2abc\r\n", 2},
        {"2", 2},
        {"2.5\r\n", 2},
        {"0\r\n", 0},
        {"3\r\n", 3},
        {"abc\r\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Sauvnet.tmp", c.content);
        // Streaming the content into the failure message shows which table row failed.
        EXPECT_EQ(ReadJobMode(dir.path()), c.mode) << c.content.constData();
    }
    TempDir empty;
    EXPECT_EQ(ReadJobMode(empty.path()), -1);
}

// Lines may end in CRLF, a bare CR or a bare LF, and a last line with no ending still counts. Any
// line past the end of the file reads as "", and a missing file yields the requested count of
// empty strings. The byte \xe9 coming back as é shows the file is decoded one byte per character.
TEST(ReadJobLines, MissingLinesReadEmpty)
{
    struct Case {
        QByteArray content;
        QStringList lines;
    } const cases[] = {
        {"1\r\nC:\\PROG\\EXP\r\nP00123\r\nSoci\xe9t\xe9 A\r\n",
         {"1", "C:\\PROG\\EXP", "P00123", QStringLiteral("Société A"), ""}},
        {"-1\rdir\rP1\rT\r2005\r", {"-1", "dir", "P1", "T", "2005"}},
        {"2\n/data\nP1\n", {"2", "/data", "P1", "", ""}},
        {"2\r\n\r\nP1", {"2", "", "P1", "", ""}},
        {"", {"", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Sauvnet.tmp", c.content);
        EXPECT_EQ(ReadJobLines(dir.path(), 5), c.lines) << c.content.constData();
    }
    TempDir none;
    EXPECT_EQ(ReadJobLines(none.path(), 4), QStringList({"", "", "", ""}));
}

// Every line, the last one included, gets CRLF, and é is written as the single byte \xe9. The
// second DeleteJobFile runs on an already missing file with nothing asserted, so deleting twice
// only has to be harmless.
TEST(JobFile, WriteReadDelete)
{
    TempDir dir;
    const QStringList lines{"1", "/opt/exp", "P00123", QStringLiteral("Café")};
    ASSERT_TRUE(WriteJobFile(dir.path(), lines));
    EXPECT_EQ(dir.read("Sauvnet.tmp"), "1\r\n/opt/exp\r\nP00123\r\nCaf\xe9\r\n");
    EXPECT_EQ(ReadJobLines(dir.path(), 4), lines);
    DeleteJobFile(dir.path());
    EXPECT_FALSE(QFile::exists(JobFilePath(dir.path())));
    DeleteJobFile(dir.path());
}

// The old, longer content is gone entirely, with no tail left behind. A folder given with a
// trailing slash works too. Writing into a folder that does not exist returns false.
TEST(WriteTitleFile, OneAnsiLineReplacingTheOldFile)
{
    TempDir dir;
    dir.write("Intitule.dat", "old title that was much longer\r\n");
    ASSERT_TRUE(WriteTitleFile(dir.path(), QStringLiteral("Société")));
    EXPECT_EQ(dir.read("Intitule.dat"), "Soci\xe9t\xe9\r\n");
    EXPECT_TRUE(WriteTitleFile(dir.path() + "/", "B"));
    EXPECT_EQ(dir.read("Intitule.dat"), "B\r\n");
    EXPECT_FALSE(WriteTitleFile(dir.file("missing-folder"), "T"));
}

// The list starts with the display name HorsAGA, which stands for the stored code AGA00. Every
// other code, including the unlisted AGA99, displays unchanged and converts back unchanged.
TEST(AgaCodes, ListAndDisplay)
{
    EXPECT_EQ(AgaCodeList(), QStringList({"HorsAGA", "AGA10", "AGA28", "AGA29", "AGA34", "AGA37", "AGA44", "AGA45",
                                          "AGA49", "AGA56", "AGA64"}));
    EXPECT_EQ(AgaDisplayText("AGA00"), "HorsAGA");
    EXPECT_EQ(AgaDisplayText("AGA28"), "AGA28");
    EXPECT_EQ(AgaDisplayText("AGA99"), "AGA99");
    EXPECT_EQ(AgaCodeFromDisplay("HorsAGA"), "AGA00");
    EXPECT_EQ(AgaCodeFromDisplay("AGA64"), "AGA64");
}

// A missing key defaults to AGA00, and a stored HorsAGA also maps to AGA00. Anything other than
// "AGA" followed by two digits gives nullopt, such as a lowercase value, a short code or a path
// with "..". AgaCodeOf agrees on every row except the empty value, which it rejects while
// StoredAgaDest defaults it.
TEST(StoredAgaDest, TakesOnlyWhatAgaAccepts)
{
    const struct {
        QByteArray stored; // empty: no key
        std::optional<QString> dest;
    } cases[] = {
        {"", QStringLiteral("AGA00")},
        {"AGA28", QStringLiteral("AGA28")},
        {"AGA99", QStringLiteral("AGA99")},
        {"HorsAGA", QStringLiteral("AGA00")},
        {"AGA00/../../x", std::nullopt},
        {"../AGA28", std::nullopt},
        {"AGA2", std::nullopt},
        {"aga28", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.constData());
        TempDir dir;
        const QString ini =
            dir.write("Sauvnet.ini", c.stored.isEmpty() ? "" : "[General]\r\nDossierFTP=" + c.stored + "\r\n");
        EXPECT_EQ(StoredAgaDest(ini, "General"), c.dest);
        EXPECT_EQ(AgaCodeOf(QString::fromLatin1(c.stored)).has_value(), c.dest.has_value() && !c.stored.isEmpty());
    }
}

// With no ini file or with AGAMode=0, every destination is refused. A positive mode n grants only
// AGAn, so 28 grants AGA28 but not AGA29 or AGA00. A mode of -1 grants any destination, AGA00
// included. Section and key names match regardless of case, and spaces around the value are
// ignored. The same key under another section does not count.
TEST(AgaRightsGranted, ModeTable)
{
    struct Case {
        QByteArray ini; // empty: no settings file
        const char* dest;
        bool granted;
    } const cases[] = {
        {"", "AGA28", false},
        {"", "AGA00", false},
        {"[General]\r\nAGAMode=0\r\n", "AGA00", false},
        {"[General]\r\nAGAMode=0\r\n", "AGA28", false},
        {"[General]\r\nAGAMode=28\r\n", "AGA28", true},
        {"[General]\r\nAGAMode=28\r\n", "AGA29", false},
        {"[General]\r\nAGAMode=28\r\n", "AGA00", false},
        {"[general]\r\nagamode= 10 \r\n", "AGA10", true},
        {"[General]\r\nAGAMode=-1\r\n", "AGA00", true},
        {"[General]\r\nAGAMode=-1\r\n", "AGA64", true},
        {"[TamponDat]\r\nAGAMode=28\r\n", "AGA28", false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // An empty ini row passes the path of a file that is never created, so GetAgaMode reads an
        // absent file.
        const QString ini = c.ini.isEmpty() ? dir.file("Sauvnet.ini") : dir.write("Sauvnet.ini", c.ini);
        EXPECT_EQ(AgaRightsGranted(c.dest, GetAgaMode(ini)), c.granted) << c.ini.constData() << c.dest;
    }
}

} // namespace

} // namespace sauvnet
