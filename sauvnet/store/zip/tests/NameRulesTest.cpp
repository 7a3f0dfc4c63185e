#include "ItemList.h"
#include "MemberName.h"

#include <gtest/gtest.h>

TEST(ItemList, MatchesNamesAndPatternsWithoutRegardToCase)
{
    struct Case { const char* items; const char* name; bool match; };
    const Case cases[] = {
        {"*.*", "Comp2025.dat", true},
        {"*.*", "LISEZMOI", true},              // no dot: still every name
        {"*.*", "a.b.c", true},
        {"????2025.*", "Comp2025.dat", true},
        {"????2025.*", "comp2025.DAT", true},
        {"????2025.*", "Notes2025.txt", false},  // five characters before the year
        {"????2025.*", "Comp2024.dat", false},
        {"????2025.*", "Com2025.dat", false},
        {"Guide.*", "GUIDE.IDX", true},
        {"Guide.*", "Guide", true},              // "X.*" also finds "X"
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

TEST(MemberName, OnlyPlainNamesCanBeExtracted)
{
    struct Case { const char* name; bool plain; };
    const Case cases[] = {
        {"Comp2025.dat", true}, {"Intitulé.dat", true}, {".profil", true}, {"a b.dat", true},
        {"", false}, {".", false}, {"..", false}, {"../Dossier.dat", false}, {"..\\Dossier.dat", false},
        {"/etc/passwd", false}, {"\\Windows\\x.dat", false}, {"C:Dossier.dat", false},
        {"C:\\x.dat", false}, {"Archives/Comp2025.dat", false}, {"Archives/", false},
        {"con", false}, {"NUL.dat", false}, {"Lpt1.txt", false}, {"console.dat", true},
        {"Banque.dat.", false}, {"Banque.dat ", false}, {"a\x01" "b", false}, {"a*b", false},
        {"a?b", false}, {"a|b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainMemberName(QString::fromUtf8(c.name)), c.plain) << c.name;
}
