/*
 * Checks which names may form part of a remote path. IsRemoteNamePart is run on each listed name,
 * and RemoteNamesRefusal puts the same name in turn into the number, title and AGA field, with the
 * other two fields valid. The refusal must name that field and carry RemoteNameRefusalText's
 * message. A second test pins the exact French message.
 */
#include "core/RemoteNameRules.h"
#include "core/Codec.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Names that could change a remote path, and names that existing installations send.
struct NameCase {
    QString name;
    bool usable;
};

// Dots inside a name, or three dots alone, a ~ that is not first, and the empty name are accepted.
// Slashes and backslashes, "." and "..", a leading ~, tab, CR/LF, NUL, ESC, DEL (0x7f) and the C1
// control 0x85 are refused.
const NameCase kNames[] = {
    {"DUPONT SA", true},
    {"S.A.R.L. L'ÉTOILE - N°2", true},
    {FromAnsi("Soci\xe9t\xe9 \x80 & Cie"), true}, // é and € as the job file holds them
    {"A.B", true},
    {"...", true},
    {"A~B", true},
    {"", true},
    {"/../../AGA10/P00099-OTHER", false},
    {"../AGA44/X", false},
    {"A/B", false},
    {"A\\B", false},
    {"..\\AGA10", false},
    {".", false},
    {"..", false},
    {"~P00123-DUPONT.zip.x.envoi", false},
    {"~", false},
    {"A\tB", false},
    {"A\r\nDELE X", false},
    {QStringLiteral("A") + QChar(0) + QStringLiteral("B"), false},
    {QStringLiteral("A") + QChar(0x1b) + QStringLiteral("[2J"), false},
    {QStringLiteral("A") + QChar(0x7f), false},
    {QStringLiteral("A") + QChar(0x85), false},
};

} // namespace

TEST(RemoteNameRules, RefusesEveryNameThatCouldLeaveItsFolderInEveryField)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(IsRemoteNamePart(c.name), c.usable);
        const struct {
            DossierField field;
            QString number, title, aga;
        } fields[] = {
            {DossierField::Number, c.name, "DUPONT", "AGA28"},
            {DossierField::Title, "P00123", c.name, "AGA28"},
            {DossierField::Aga, "P00123", "DUPONT", c.name},
        };
        // The other two fields always hold valid values, so any refusal must point at the field
        // under test.
        for (const auto& f : fields) {
            const auto refusal = RemoteNamesRefusal(f.number, f.title, f.aga);
            ASSERT_EQ(refusal.has_value(), !c.usable);
            if (refusal) {
                EXPECT_EQ(refusal->field, f.field);
                EXPECT_EQ(refusal->message, RemoteNameRefusalText(f.field, c.name));
            }
        }
    }
}

TEST(RemoteNameRules, TheMessageNamesTheFieldAndShowsItsValuePrintable)
{
    const QString rule = QStringLiteral(" ne peut pas servir de nom sur Internet : les caractères / et \\, les "
                                        "caractères de contrôle, un ~ au début et "
                                        "les noms « . » et « .. » n'y sont pas admis.");
    EXPECT_EQ(RemoteNameRefusalText(DossierField::Number, "P/1"), "Le numéro du dossier « P/1 »" + rule);
    EXPECT_EQ(RemoteNameRefusalText(DossierField::Title, "/../AGA10/X"),
              "L'intitulé du dossier « /../AGA10/X »" + rule);
    EXPECT_EQ(RemoteNameRefusalText(DossierField::Aga, ".."), "Le code du destinataire « .. »" + rule);
    // Each control character in the shown value becomes U+FFFD, so CR and LF give two of them.
    // "%1" stays literal rather than being treated as a placeholder.
    EXPECT_EQ(RemoteNameRefusalText(DossierField::Title, "A\r\nB %1"),
              "L'intitulé du dossier « A\uFFFD\uFFFDB %1 »" + rule);
}

} // namespace sauvnet
