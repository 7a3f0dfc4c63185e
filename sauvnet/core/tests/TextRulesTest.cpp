/*
 * Pins down the text rules with tables of cases. Each row pairs an input with the result it must
 * give, and the input or number is streamed into the failure message, so a failing row names
 * itself. The tests cover reading numbers from text (Val, ValWhole), small string trims, replacing
 * control characters, and the French size and duration texts.
 */
#include "core/TextRules.h"

#include <gtest/gtest.h>
#include <limits>

namespace sauvnet {

namespace {

// Whitespace anywhere in the number is skipped ("\t1\n 2 3" gives 123), and a sign may be followed
// by spaces. Only the first decimal point counts, a comma ends the number, and "d" works as an
// exponent like "e". An exponent with no digits ("3e") is ignored. "&HFFFF" and "&HFFFFFFFF" both
// read as -1 while "&H10000" reads as 65536. "1e-400" reads as 0.
TEST(Val, ReadsTheLongestLeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {"", 0},      {"abc", 0},    {" 2 ", 2},       {"2abc", 2},        {"\t1\n 2 3", 123}, {"-  5", -5},
        {"+7", 7},    {"--5", 0},    {"1.5", 1.5},     {"1.5.3", 1.5},     {".5", 0.5},        {"-.25x", -0.25},
        {"1,5", 1},   {"1e3", 1000}, {"2.5E-1", 0.25}, {"1d2", 100},       {"3e", 3},          {"3e+", 3},
        {"&H1F", 31}, {"&hff", 255}, {"&HFFFF", -1},   {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&O17", 15},
        {"&O9", 0},   {"&", 0},      {"&X12", 0},      {"1 e 2", 100},     {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Exact halves go to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), and anything
// past a half goes up (2.51 gives 3). Values beyond the long long range are held at its ends
// instead of overflowing.
TEST(Val, WholeNumbersRoundHalvesToEven)
{
    struct Case {
        const char* text;
        long long value;
    } const cases[] = {
        {"1.5", 2},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"2.51", 3},
        {"0.49", 0},
        {" 2 abc", 2},
        {"1e400", std::numeric_limits<long long>::max()},
        {"-1e400", std::numeric_limits<long long>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValWhole(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(TextRules, NameAndTextPieces)
{
    // Zero takes no "s", as in French: only 2 and above give "s".
    EXPECT_EQ(PluralS(0), "");
    EXPECT_EQ(PluralS(1), "");
    EXPECT_EQ(PluralS(2), "s");
    EXPECT_EQ(TrimAtNul(QString::fromLatin1("ab\0cd", 5)), "ab");
    EXPECT_EQ(TrimAtNul("abc"), "abc");
    // Spaces are trimmed first, then a single trailing slash is removed, so "/a//" keeps "/a/".
    EXPECT_EQ(StripTrailingSlash("  /a/b/  "), "/a/b");
    EXPECT_EQ(StripTrailingSlash("/a//"), "/a/");
    EXPECT_EQ(StripTrailingSlash("a"), "a");
    EXPECT_EQ(StripExtension("P00123-Titre.zip"), "P00123-Titre");
    // Only the text after the last dot is cut; a name without a dot comes back whole.
    EXPECT_EQ(StripExtension("a.b.c"), "a.b");
    EXPECT_EQ(StripExtension("Tampon"), "Tampon");
    // Only spaces are trimmed: a tab at either end stays, as the first case shows.
    EXPECT_EQ(TrimSpaces("\t a b \t"), "\t a b \t");
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("   "), "");
    // Controls, C0 and C1 alike, are replaced; accents, the euro sign and the soft
    // hyphen of Windows-1252 names stay.
    EXPECT_EQ(
        PrintableText(QString::fromLatin1("a\0b\tc\r\nd\x1b[2Je\x7f", 14) + QChar(0x85) + QStringLiteral("é€\u00ad")),
        QStringLiteral("a\uFFFDb\uFFFDc\uFFFD\uFFFDd\uFFFD[2Je\uFFFD\uFFFDé€\u00ad"));
    // With a second argument, controls become that character instead of U+FFFD.
    EXPECT_EQ(PrintableText("a\tb", u' '), "a b");
}

// Below 1000 bytes the count is in octets, singular for 0 and 1. From 1000 the next unit is used
// with 1024 as divisor: 1000 bytes is 0.977 Ko, shown as 0,98 Ko. Values keep three significant
// digits (50,0 Ko, 500 Ko). 1152 bytes is 1.125 Ko, shown as 1,13. The locale gives the decimal
// comma; the C locale gives a dot.
TEST(FormatSize, FrenchTexts)
{
    const QLocale french(QLocale::French, QLocale::France);
    struct Case {
        qint64 bytes;
        const char* text;
    } const cases[] = {
        {0, "0 octet"},          {1, "1 octet"},
        {2, "2 octets"},         {999, "999 octets"},
        {1000, "0,98 Ko"},       {1152, "1,13 Ko"}, // 1.125: halves go away from zero
        {51200, "50,0 Ko"},      {512000, "500 Ko"},
        {1023999, "1 000 Ko"},   {1024000, "0,98 Mo"},
        {10485760, "10,0 Mo"},   {1048576000, "0,98 Go"},
        {2147483647, "2,00 Go"}, {1024LL * 1024 * 1024 * 1234, "1 234 Go"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSize(c.bytes, french), QString::fromUtf8(c.text)) << c.bytes;
    EXPECT_EQ(FormatSize(1000, QLocale::c()), "0.98 Ko");
}

// Zero and negative durations give an empty text. A unit switches only five seconds past its
// boundary: 61 is still "60 secondes", 65 is "1 minute", and 3605 is "1 heure". Below a minute,
// seconds drop to a multiple of five (7 gives 5). Beside minutes, seconds drop to tens (79 gives
// 10) and vanish under ten.
TEST(FormatDuration, FrenchTexts)
{
    struct Case {
        qint64 seconds;
        const char* text;
    } const cases[] = {
        {-4, ""},
        {0, ""},
        {1, "1 seconde"},
        {3, "3 secondes"},
        {5, "5 secondes"},
        {7, "5 secondes"},
        {60, "60 secondes"},
        {61, "60 secondes"},
        {65, "1 minute"},
        {79, "1 minute 10 secondes"},
        {150, "2 minutes 30 secondes"},
        {240, "4 minutes"},
        {245, "4 minutes"},
        {3600, "60 minutes"},
        {3604, "60 minutes"},
        {3605, "1 heure"},
        {3900, "1 heure 5 minutes"},
        {7200, "2 heures"},
        {7325, "2 heures 2 minutes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

// This holds under whatever locale the test environment sets.
TEST(UserLocale, IsNeverTheCLocale)
{
    EXPECT_NE(UserLocale().language(), QLocale::C);
}

} // namespace

} // namespace sauvnet
