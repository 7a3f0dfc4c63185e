// The local side of the dossier list: the title file's first field and the three states.
#include "transfer/LocalDossier.h"
#include "testsupport/TempDir.h"
#include "testsupport/transfer/ListsTestSupport.h"

#include <gtest/gtest.h>

namespace sauvnet {

// Leading spaces and tabs are dropped but trailing ones kept. An unquoted comma ends the field,
// quotes keep commas inside it, an unclosed quote runs to the end of the line, and a leading comma
// gives an empty field.
TEST(LocalDossier, FirstTitleFieldOfALine)
{
    const struct {
        const char* line;
        const char* field;
    } cases[] = {
        {"MARTIN SARL", "MARTIN SARL"},
        {"MARTIN, DUPONT", "MARTIN"},
        {"   \tMARTIN SARL ", "MARTIN SARL "},
        {"\"MARTIN, DUPONT\",2004", "MARTIN, DUPONT"},
        {"  \"A.B\"", "A.B"},
        {"\"unclosed, quote", "unclosed, quote"},
        {",MARTIN", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FirstTitleField(QString::fromUtf8(c.line)), QString::fromUtf8(c.field));
    }
}

// Covers a multi-line title file, a comma field, a missing title, accented text, and a title
// differing only in case, which gives OtherTitle, so the comparison is case-sensitive. It also
// covers a folder holding Intitule.dat but no Dossier.dat, and a number with no folder; both of
// the last two count as Absent.
TEST(LocalDossier, ComparesWithTheDossierOfTheSameNumber)
{
    TempDir dir;
    MakeLocalDossier(dir.path(), QStringLiteral("P00001"), QStringLiteral("MARTIN SARL\r\nsecond line"));
    MakeLocalDossier(dir.path(), QStringLiteral("P00002"), QStringLiteral("MARTIN, DUPONT\r\n"));
    MakeLocalDossier(dir.path(), QStringLiteral("P00003"), std::nullopt);
    MakeLocalDossier(dir.path(), QStringLiteral("P00004"), QStringLiteral("Société Générale"));
    MakeLocalDossier(dir.path(), QStringLiteral("P00005"), QStringLiteral("martin sarl"));
    QDir().mkpath(dir.file(QStringLiteral("P00006"))); // a folder without Dossier.dat
    dir.write(QStringLiteral("P00006/Intitule.dat"), "MARTIN SARL");

    const struct {
        const char* number;
        const char* remoteTitle;
        const char* localTitle;
        LocalState state;
    } cases[] = {
        {"P00001", "MARTIN SARL", "MARTIN SARL", LocalState::SameTitle},
        {"P00002", "MARTIN, DUPONT", "MARTIN", LocalState::OtherTitle},
        {"P00003", "MARTIN SARL", "Intitulé non précisé", LocalState::OtherTitle},
        {"P00004", "Société Générale", "Société Générale", LocalState::SameTitle},
        {"P00005", "MARTIN SARL", "martin sarl", LocalState::OtherTitle},
        {"P00006", "MARTIN SARL", "Pas de dossier", LocalState::Absent},
        {"S00009", "MARTIN SARL", "Pas de dossier", LocalState::Absent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const LocalDossier local =
            CheckLocalDossier(dir.path(), QString::fromUtf8(c.number), QString::fromUtf8(c.remoteTitle));
        EXPECT_EQ(local.title, QString::fromUtf8(c.localTitle));
        EXPECT_EQ(local.state, c.state);
    }
}

// The same parent is expected whether or not the path ends with a slash.
TEST(LocalDossier, ParentOfTheCurrentDossier)
{
    EXPECT_EQ(DossierParentFolder(QStringLiteral("/data/compta/P00001/")), QStringLiteral("/data/compta"));
    EXPECT_EQ(DossierParentFolder(QStringLiteral("/data/compta/P00001")), QStringLiteral("/data/compta"));
}

} // namespace sauvnet
