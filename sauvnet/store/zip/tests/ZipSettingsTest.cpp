/*
 * Checks how ZipEncryptionSetting and TamponEncryptionSetting read CryptageZip from Sauvnet.ini.
 * Section and key names match in any case and the value is trimmed. A value other than
 * Traditionnel or AES leaves the default. [General] governs backups and [TamponDat] governs Tampon
 * archives. An empty or absent file gives AES-256 for backups and the traditional cipher for
 * Tampon.
 */
#include "store/zip/ZipArchive.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace sauvnet {

// Backups are AES unless the office asks for the traditional cipher; Tampon archives the
// other way round.
TEST(ZipEncryptionSetting, BackupsAesUnlessTraditionalAskedTamponsTheReverse)
{
    struct Case {
        const char* ini;
        ZipEncryption backup;
        ZipEncryption tampon;
    };
    // The ini text uses CRLF line ends. The sixth and seventh cases show that each section is read
    // independently of the other.
    const Case cases[] = {
        {"", ZipEncryption::Aes256, ZipEncryption::Traditional},
        {"[General]\r\nCryptageZip=Traditionnel\r\n", ZipEncryption::Traditional, ZipEncryption::Traditional},
        {"[general]\r\ncryptagezip= traditionnel \r\n", ZipEncryption::Traditional, ZipEncryption::Traditional},
        {"[General]\r\nCryptageZip=AES\r\n", ZipEncryption::Aes256, ZipEncryption::Traditional},
        {"[General]\r\nCryptageZip=Standard\r\n", ZipEncryption::Aes256, ZipEncryption::Traditional},
        {"[TamponDat]\r\nCryptageZip=AES\r\n", ZipEncryption::Aes256, ZipEncryption::Aes256},
        {"[tampondat]\r\ncryptagezip=aes\r\n[General]\r\nCryptageZip=Traditionnel\r\n", ZipEncryption::Traditional,
         ZipEncryption::Aes256},
        {"[TamponDat]\r\nCryptageZip=Traditionnel\r\n", ZipEncryption::Aes256, ZipEncryption::Traditional},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const QString ini = dir.write("Sauvnet.ini", c.ini);
        EXPECT_EQ(ZipEncryptionSetting(ini), c.backup) << c.ini;
        EXPECT_EQ(TamponEncryptionSetting(ini), c.tampon) << c.ini;
    }
    EXPECT_EQ(ZipEncryptionSetting(TempDir().file("Absent.ini")), ZipEncryption::Aes256);
    EXPECT_EQ(TamponEncryptionSetting(TempDir().file("Absent.ini")), ZipEncryption::Traditional);
}

} // namespace sauvnet
