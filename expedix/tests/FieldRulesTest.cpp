/*
 * Table tests for the launcher's field rules: padding of the dossier number on leaving, blank
 * trimming, and the file-name part of a path for each separator. They also cover which typed
 * characters the number field accepts and how the title field shows them.
 */
#include "expedix/FieldRules.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

struct TextCase {
    const char* name;
    // The rule is held as a plain function pointer; the one-argument wrappers below fix the
    // separator so FileNamePart fits the same table.
    QString (*rule)(const QString&);
    QString input;
    QString expected;
};

QString posixFilePart(const QString& p)
{
    return FileNamePart(p, u'/');
}
QString windowsFilePart(const QString& p)
{
    return FileNamePart(p, u'\\');
}

TEST(FieldRules, LeavingAndPathRules)
{
    // Padding counts digits only. Blanks are dropped, fewer than five digits are zero-filled on
    // the left, and more keep the last five, so "123456" gives "23456". An empty field stays
    // empty, but blanks alone give "00000". TrimBlanks removes spaces only, so tabs stay.
    const TextCase cases[] = {
        {"number padded", PadDossierNumber, "7", "00007"},
        {"number of two digits", PadDossierNumber, "42", "00042"},
        {"blanks inside ignored", PadDossierNumber, "1 2 3", "00123"},
        {"eight digits keep the last five", PadDossierNumber, "12345678", "45678"},
        {"six digits keep the last five", PadDossierNumber, "123456", "23456"},
        {"blanks only give zero", PadDossierNumber, "   ", "00000"},
        {"empty stays empty", PadDossierNumber, "", ""},
        {"five digits unchanged", PadDossierNumber, "00123", "00123"},
        {"blanks trimmed both sides", TrimBlanks, "  GARAGE DU CENTRE  ", "GARAGE DU CENTRE"},
        {"inner blanks kept", TrimBlanks, "A  B", "A  B"},
        {"only blanks are trimmed", TrimBlanks, "\tX\t", "\tX\t"},
        {"windows file part", windowsFilePart, "C:\\Compta\\Tampon.dat", "Tampon.dat"},
        {"windows name without folder", windowsFilePart, "TAMPON.DAT", ""},
        {"windows final separator ignored", windowsFilePart, "C:\\Compta\\Tampon.dat\\", "Tampon.dat"},
        {"posix file part", posixFilePart, "/home/u/tampon.dat", "tampon.dat"},
        {"posix root file", posixFilePart, "/Tampon.dat", "Tampon.dat"},
        {"posix name without folder", posixFilePart, "Tampon.dat", ""},
        {"empty path", posixFilePart, "", ""},
    };
    // A path with no separator yields an empty name part, and a trailing separator is ignored:
    // "C:\Compta\Tampon.dat\" gives "Tampon.dat".
    for (const TextCase& c : cases)
        EXPECT_EQ(c.rule(c.input), c.expected) << c.name;
}

TEST(FieldRules, TypedCharacters)
{
    struct KeyCase {
        QChar key;
        bool numberAccepts;
        QString titleShows;
    };
    // The number field takes digits and the space only. The title upper-cases a to z, keeps other
    // characters that have a Windows-1252 byte, and swallows the rest as empty text.
    const KeyCase cases[] = {
        {u'0', true, "0"},
        {u'9', true, "9"},
        {u' ', true, " "},
        {u'a', false, "A"},
        {u'z', false, "Z"},
        {u'M', false, "M"},
        {u'\u00e9', false, "\u00e9"}, // accented letters stay as typed
        {u'\u00e0', false, "\u00e0"},
        {u'-', false, "-"},
        {u'?', false, "?"},
        {u'\u20ac', false, "\u20ac"}, // euro sign exists in Windows-1252
        {u'\u0151', false, ""},       // no Windows-1252 byte: swallowed
        {u'\u4e2d', false, ""},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(AcceptsNumberKey(c.key), c.numberAccepts) << QString(c.key).toStdString();
        EXPECT_EQ(TitleKeyText(c.key), c.titleShows) << QString(c.key).toStdString();
    }
}

} // namespace

} // namespace sauvnet
