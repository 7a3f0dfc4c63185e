/*
 * Table tests of the name rules shared by the writer and the reader. ItemList matches a
 * blank-separated list of names and wildcard patterns, ignoring case and quotes. RestoredName
 * reduces a stored member name to its final component, or to an empty string when the name must be
 * refused. IsArchivableName is checked against RestoredName's output, and IsPlainMemberName
 * applies one strict rule on every platform.
 */
#include "store/zip/ItemList.h"
#include "store/zip/MemberName.h"

#include <gtest/gtest.h>

namespace sauvnet {

TEST(ItemList, MatchesNamesAndPatternsWithoutRegardToCase)
{
    struct Case {
        const char* items;
        const char* name;
        bool match;
    };
    // Each case pairs an item list with a name and whether it must match. The many-star pattern
    // against a long run of 'a' ending in 'c' must fail, an empty list matches nothing, and '?'
    // takes the accented letter as a single character.
    const Case cases[] = {
        {"*.*", "Comp2025.dat", true},
        {"*.*", "LISEZMOI", true}, // no dot: still every name
        {"*.*", "a.b.c", true},
        {"????2025.*", "Comp2025.dat", true},
        {"????2025.*", "comp2025.DAT", true},
        {"????2025.*", "Notes2025.txt", false}, // five characters before the year
        {"????2025.*", "Comp2024.dat", false},
        {"????2025.*", "Com2025.dat", false},
        {"Guide.*", "GUIDE.IDX", true},
        {"Guide.*", "Guide", true}, // "X.*" also finds "X"
        {"Guide.*", "Guides.dat", false},
        {"Banque.dat", "banque.dat", true},
        {"Banque.dat", "Banque.dat2", false},
        {"Guide.* Immob.* Banque.dat CptBloc1.dat", "CptBloc1.dat", true},
        {"Guide.* Immob.* Banque.dat CptBloc1.dat", "Intitule.dat", false},
        {"  Intitule.dat   Dossier.dat ", "Dossier.dat", true},
        {"\"Tampon.dat\"", "Tampon.dat", true},
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false},
        {"", "Dossier.dat", false},
        {"Intitul?.dat", "Intitulé.dat", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemList(QString::fromUtf8(c.items)).matches(QString::fromUtf8(c.name)), c.match)
            << c.items << " / " << c.name;
}

TEST(MemberName, ReaderKeepsTheFinalNameAndRefusesWhatLeavesTheFolder)
{
    struct Case {
        const char* stored;
        const char* restored;
    };
    // Both separators are path separators, and only the last component is kept. Parent steps
    // anywhere, absolute paths, drive prefixes, a trailing separator and control characters give
    // an empty result. Colons, device names, trailing dots or blanks and wildcards are refused
    // only on Windows and are kept as they are elsewhere.
    const Case cases[] = {
        {"Comp2025.dat", "Comp2025.dat"},
        {"Intitulé.dat", "Intitulé.dat"},
        {".profil", ".profil"},
        {"COMPTA\\P00123\\Ecri2005.dat", "Ecri2005.dat"},
        {"COMPTA/P00123/Ecri2005.dat", "Ecri2005.dat"},
        {"./Banque.dat", "Banque.dat"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"../Dossier.dat", ""},
        {"..\\Dossier.dat", ""},
        {"a/../b.dat", ""},
        {"a/..", ""},
        {"/etc/passwd", ""},
        {"\\Windows\\x.dat", ""},
        {"C:Dossier.dat", ""},
        {"C:\\x.dat", ""},
        {"Archives/", ""},
        {"a\x01"
         "b",
         ""},
        {"a\x7f", ""},
        {"a/b\nc", ""},
#ifdef Q_OS_WIN
        {"Notes: 2024.txt", ""},
        {"con", ""},
        {"NUL.dat", ""},
        {"Banque.dat.", ""},
        {"a*b", ""},
#else
        {"Notes: 2024.txt", "Notes: 2024.txt"},
        {"con", "con"},
        {"NUL.dat", "NUL.dat"},
        {"Banque.dat.", "Banque.dat."},
        {"Banque.dat ", "Banque.dat "},
        {"a*b?<c>|\"d\"", "a*b?<c>|\"d\""},
#endif
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestoredName(QString::fromUtf8(c.stored)), QString::fromUtf8(c.restored)) << c.stored;
    // 255 characters is the longest name kept; one more is refused.
    EXPECT_EQ(RestoredName(QString(255, u'a')), QString(255, u'a'));
    EXPECT_EQ(RestoredName(QString(256, u'a')), QString());
    // The writer's side of the same rule: only what comes back under its own name.
    for (const char* name : {"Comp2025.dat", "a\\b.dat", "C:x.dat", "a\nb"})
        EXPECT_EQ(IsArchivableName(QString::fromUtf8(name)), RestoredName(QString::fromUtf8(name)) == name) << name;
}

// Unlike RestoredName, this rule does not depend on the platform. Device names are refused with or
// without an extension ("AUX.tar.gz"), but only as the whole part before the first dot:
// "console.dat", "COM0.dat", "LPT10" and "CONS" stay plain. A trailing dot or blank, separators, a
// drive prefix, control characters and wildcards are all refused.
TEST(MemberName, RemoteFolderNamesArePlainEverywhere)
{
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        {"P00123", true},
        {"Intitulé.dat", true},
        {".profil", true},
        {"a b.dat", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../Dossier.dat", false},
        {"Archives/Comp2025.dat", false},
        {"a\\b", false},
        {"C:Dossier.dat", false},
        {"con", false},
        {"NUL.dat", false},
        {"Lpt1.txt", false},
        {"console.dat", true},
        {"AUX.tar.gz", false},
        {"com9", false},
        {"COM0.dat", true},
        {"LPT10", true},
        {"CONS", true},
        {"Banque.dat.", false},
        {"Banque.dat ", false},
        {"a\x01"
         "b",
         false},
        {"a*b", false},
        {"a?b", false},
        {"a|b", false},
    };
    // Streams the name on failure so the case that broke can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainMemberName(QString::fromUtf8(c.name)), c.plain) << c.name;
}

} // namespace sauvnet
