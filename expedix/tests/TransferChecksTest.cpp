/*
 * Table tests for the checks before a transfer and for a file chosen in the dialog, using files in
 * a temporary folder. Each case gives the fields, the expected message (empty for a pass) and
 * where the focus must go. An "@" in a path is replaced by the folder before checking, and '/' is
 * the separator throughout.
 */
#include "expedix/TransferChecks.h"

#include "core/RemoteNameRules.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

constexpr QChar kSep = u'/';

struct CheckCase {
    const char* name;
    ExpedixFields fields; // "@" in tampon stands for the temporary folder
    QString message;      // empty: all checks pass
    ExpedixField focus = ExpedixField::Transfer;
};

// Every '@' is replaced, but only tampon paths go through this; number and title are checked as
// written.
QString place(const QString& text, const TempDir& dir)
{
    QString out = text;
    return out.replace(u'@', dir.path());
}

TEST(TransferChecks, ChecksInOrder)
{
    TempDir dir;
    dir.write("a/Tampon.dat", "x");
    dir.write("b/tampon.dat", "x");
    dir.write("c/Tampon.bak", "x");
    const QString noNumber = "Inscrivez un numéro de dossier !";
    const QString noTitle = "Inscrivez un intitulé de dossier !";
    const QString noTampon = "Inscrivez la localisation du fichier Tampon.dat !";
    const QString notTampon = "Ce n'est pas un fichier Tampon.dat !";
    const QString missing = "Impossible de trouver le fichier Tampon.dat !";
    // The expected title refusal comes from the core rule itself, so these cases follow its
    // wording.
    const auto badTitle = [](const QString& t) { return RemoteNameRefusalText(DossierField::Title, t); };
    // The order shows in the cases: number, then title, then the remote-name rule, then the Tampon
    // checks. A title climbing out of the folder is refused even while the Tampon field is empty.
    // Fields of one blank pass the emptiness checks, which test the text as typed, and fail only
    // on the Tampon name.
    const CheckCase cases[] = {
        {"all empty: number first", {"", "", ""}, noNumber, ExpedixField::Number},
        {"number missing", {"", "T", "@/a/Tampon.dat"}, noNumber, ExpedixField::Number},
        {"title missing", {"00123", "", "@/a/Tampon.dat"}, noTitle, ExpedixField::Title},
        {"tampon missing", {"00123", "T", ""}, noTampon, ExpedixField::Tampon},
        {"title leaving the folder, before the file",
         {"00123", "/../../AGA10/P00099-OTHER", ""},
         badTitle("/../../AGA10/P00099-OTHER"),
         ExpedixField::Title},
        {"title with a backslash",
         {"00123", "..\\AGA10\\X", "@/a/Tampon.dat"},
         badTitle("..\\AGA10\\X"),
         ExpedixField::Title},
        {"title that is ..", {"00123", "..", "@/a/Tampon.dat"}, badTitle(".."), ExpedixField::Title},
        {"title with a line break", {"00123", "A\r\nB", "@/a/Tampon.dat"}, badTitle("A\r\nB"), ExpedixField::Title},
        {"number from Expedix.ini with a slash",
         {"0/../1", "T", "@/a/Tampon.dat"},
         RemoteNameRefusalText(DossierField::Number, "0/../1"),
         ExpedixField::Number},
        {"dots and apostrophes inside a title", {"00123", "S.A.R.L. L'ÉTOILE", "@/a/Tampon.dat"}, ""},
        {"blank fields are not empty", {" ", " ", " "}, notTampon, ExpedixField::Tampon},
        {"name without folder", {"00123", "T", "TAMPON.DAT"}, notTampon, ExpedixField::Tampon},
        {"other name", {"00123", "T", "@/c/Tampon.bak"}, notTampon, ExpedixField::Tampon},
        {"name checked before existence", {"00123", "T", "@/nowhere/Tampon.txt"}, notTampon, ExpedixField::Tampon},
        {"file absent", {"00123", "T", "@/nowhere/Tampon.dat"}, missing, ExpedixField::Tampon},
        {"a folder is not a file", {"00123", "T", "@/e/Tampon.dat/"}, missing, ExpedixField::Tampon},
        {"all good", {"00123", "GARAGE", "@/a/Tampon.dat"}, ""},
        {"lower-case name accepted", {"00123", "GARAGE", "@/b/tampon.dat"}, ""},
    };
    // This makes a folder called Tampon.dat under "e". With the trailing separator ignored, that
    // case passes the name check and then fails on existence.
    QDir().mkpath(dir.file("e/Tampon.dat"));
    for (const CheckCase& c : cases) {
        ExpedixFields fields = c.fields;
        fields.tampon = place(fields.tampon, dir);
        const auto refusal = CheckTransferFields(fields, kSep);
        if (c.message.isEmpty()) {
            // When a pass was expected, a refusal's message is printed with the failure.
            EXPECT_FALSE(refusal) << c.name << ": " << refusal->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->message, c.message) << c.name;
        EXPECT_EQ(refusal->focus, c.focus) << c.name;
    }
}

TEST(TransferChecks, ChosenTamponFile)
{
    TempDir dir;
    // The name on disk is upper case, and the check accepts the name in any case.
    dir.write("TAMPON.DAT", "x");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {"@/TAMPON.DAT", ""},
        {"", ""},
        {"@/Tampon.txt", "Ce n'est pas un fichier Tampon.dat !"},
        {"@/other/Tampon.dat", "Ce fichier est introuvable !"},
    };
    for (const auto& c : cases) {
        const auto refusal = CheckChosenTampon(place(c.path, dir), kSep);
        EXPECT_EQ(refusal ? refusal->message : QString(), c.message) << c.path.toStdString();
    }
}

} // namespace

} // namespace sauvnet
