/*
 * Checks that Expedix.ini round-trips the three fields. Values are trimmed when saved and stored
 * in Windows-1252, a blank value drops its key, and keys are read whatever their letter case.
 */
#include "expedix/ExpedixSettings.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

TEST(ExpedixSettings, RoundTripTrimsAndRemovesEmptiedKeys)
{
    TempDir dir;
    const QString ini = ExpedixIniPath(dir.path());
    EXPECT_EQ(LoadExpedixSettings(ini).number, "") << "missing file reads as empty";

    SaveExpedixSettings(ini, {" 00123 ", "GARAGE DU CENTRE \u00c9T\u00c9 ", "/compta/Tampon.dat"});
    const ExpedixFields back = LoadExpedixSettings(ini);
    EXPECT_EQ(back.number, "00123");
    EXPECT_EQ(back.title, "GARAGE DU CENTRE \u00c9T\u00c9");
    EXPECT_EQ(back.tampon, "/compta/Tampon.dat");
    // É is stored as the single byte 0xC9, not as UTF-8.
    EXPECT_TRUE(dir.read("Expedix.ini").contains("IntituleDossier=GARAGE DU CENTRE \xc9T\xc9"))
        << "Windows-1252 on disk";

    // A title of blanks only is empty once trimmed, so its key is removed just like that of the
    // empty Tampon path.
    SaveExpedixSettings(ini, {"00123", "  ", ""});
    const QByteArray text = dir.read("Expedix.ini");
    EXPECT_TRUE(text.contains("NumDossier=00123"));
    EXPECT_FALSE(text.contains("IntituleDossier")) << text.toStdString();
    EXPECT_FALSE(text.contains("Tampon=")) << text.toStdString();
    const ExpedixFields emptied = LoadExpedixSettings(ini);
    EXPECT_EQ(emptied.title, "");
    EXPECT_EQ(emptied.tampon, "");
}

TEST(ExpedixSettings, ValuesShownAsStored)
{
    TempDir dir;
    // A lower-case section and key are still found, and "7" comes back unpadded.
    dir.write("Expedix.ini", "[general]\r\nnumdossier=7\r\nIntituleDossier=abc\r\n");
    const ExpedixFields stored = LoadExpedixSettings(ExpedixIniPath(dir.path()));
    EXPECT_EQ(stored.number, "7");
    EXPECT_EQ(stored.title, "abc");
}

} // namespace

} // namespace sauvnet
