/*
 * Tests ReadIni and WriteIni against a hand-written CRLF sample. The lookups cover
 * case-insensitive sections and keys, trimmed and unquoted values, Windows-1252 text and the
 * 1023-character value cap. The writes must change only the named key or section and keep every
 * other byte.
 */
#include "core/IniFile.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// The sample holds a comment, a blank line, a key with spaces around "=", a quoted value, a line
// with no "=", and Windows-1252 bytes.
const QByteArray kSample = "; written by hand\r\n"
                           "[General]\r\n"
                           "DossierFTP=AGA28\r\n"
                           "AGAMode = 28 \r\n"
                           "\r\n"
                           "[TamponDat]\r\n"
                           "DossierFTP=AGA10\r\n"
                           "Quoted=\" a b \"\r\n"
                           "orphan line\r\n"
                           "Caf\xe9=cr\xe8me\r\n";

TEST(ReadIni, WindowsRules)
{
    TempDir dir;
    const QString ini = dir.write("Sauvnet.ini", kSample);
    // Blanks around names and values are trimmed. Quotes are removed but keep the spaces inside
    // them. A line with no "=" reads as a key with an empty value. An empty key lists the
    // section's keys, separated by NUL.
    struct Case {
        const char* section;
        const char* key;
        QString value;
    } const cases[] = {
        {"General", "DossierFTP", "AGA28"}, {"general", "dossierftp", "AGA28"},
        {"General", "AGAMode", "28"},       {"TamponDat", "DossierFTP", "AGA10"},
        {"TamponDat", "Quoted", " a b "},   {"TamponDat", "orphan line", ""},
        {"TamponDat", "ModeCopy", ""},      {"Absent", "DossierFTP", ""},
        {"TamponDat", "CAFÉ", "crème"},     {"General", "", QStringLiteral("DossierFTP") + QChar(0) + "AGAMode"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadIni(ini, c.section, QString::fromUtf8(c.key)), c.value) << c.section << "/" << c.key;
    // A missing file reads as empty.
    EXPECT_EQ(ReadIni(dir.file("absent.ini"), "General", "DossierFTP"), "");
}

TEST(ReadIni, ValueIsCutToTheBufferSize)
{
    TempDir dir;
    const QString ini = dir.write("a.ini", "[S]\r\nK=" + QByteArray(2000, 'x') + "\r\n");
    // 2000 characters come back as 1023.
    EXPECT_EQ(ReadIni(ini, "S", "K").size(), 1023);
}

// Each write applied to the sample gives the whole expected file: other lines are kept.
TEST(WriteIni, ChangesOnlyWhatItNames)
{
    // A new key goes before the blank line that ends its section. A new section is appended. An
    // empty value removes the key, and an empty key removes the whole section with its blank line.
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    } const cases[] = {
        {"replace keeps the stored key's spelling", "GENERAL", "dossierftp", "AGA00",
         QByteArray(kSample).replace("DossierFTP=AGA28", "DossierFTP=AGA00")},
        {"new key goes after the section's last line", "General", "EffaceAuto", "-1",
         QByteArray(kSample).replace("28 \r\n\r\n", "28 \r\nEffaceAuto=-1\r\n\r\n")},
        {"new section at the end", "Viewer", "Left", "10", kSample + "[Viewer]\r\nLeft=10\r\n"},
        {"empty value removes the key", "tampondat", "DOSSIERFTP", "",
         QByteArray(kSample).replace("DossierFTP=AGA10\r\n", "")},
        {"empty key removes the section", "General", "", "x",
         QByteArray(kSample).replace("[General]\r\nDossierFTP=AGA28\r\nAGAMode = 28 \r\n\r\n", "")},
        {"empty section does nothing", "", "DossierFTP", "x", kSample},
        {"removing an absent key does nothing", "General", "Absent", "", kSample},
        {"accented value in Windows-1252", "General", "Intitul\xc3\xa9", "Soci\xc3\xa9t\xc3\xa9",
         QByteArray(kSample).replace("28 \r\n\r\n", "28 \r\nIntitul\xe9=Soci\xe9t\xe9\r\n\r\n")},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const QString ini = dir.write("Sauvnet.ini", kSample);
        // Names and values come from UTF-8 here, so "\xc3\xa9" is é, which is stored as the single
        // byte 0xE9.
        WriteIni(ini, c.section, QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        EXPECT_EQ(dir.read("Sauvnet.ini"), c.expected) << c.name;
    }
}

TEST(WriteIni, CreatesTheFileAndReadsBack)
{
    TempDir dir;
    const QString ini = dir.file("Sauvnet.ini");
    WriteIni(ini, "TamponDat", "DossierFTP", "AGA44");
    WriteIni(ini, "TamponDat", "ModeCopy", "2");
    EXPECT_EQ(ReadIni(ini, "tampondat", "DossierFTP"), "AGA44");
    EXPECT_EQ(ReadIni(ini, "TamponDat", "ModeCopy"), "2");
    // The file is created with a section header and CRLF lines.
    EXPECT_EQ(dir.read("Sauvnet.ini"), "[TamponDat]\r\nDossierFTP=AGA44\r\nModeCopy=2\r\n");

    // Removing a key from a missing file does not create the file.
    WriteIni(dir.file("never.ini"), "TamponDat", "ModeCopy", "");
    EXPECT_FALSE(QFile::exists(dir.file("never.ini")));
}

} // namespace

} // namespace sauvnet
