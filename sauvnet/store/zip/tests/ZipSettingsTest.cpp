#include "store/zip/ZipArchive.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace sauvnet {

TEST(ZipEncryptionSetting, OnlyAesInGeneralAsksForAes)
{
    struct Case {
        const char* ini;
        ZipEncryption expected;
    };
    const Case cases[] = {
        {"", ZipEncryption::Traditional},
        {"[General]\r\nCryptageZip=AES\r\n", ZipEncryption::Aes256},
        {"[general]\r\ncryptagezip=aes\r\n", ZipEncryption::Aes256},
        {"[General]\r\nCryptageZip=Standard\r\n", ZipEncryption::Traditional},
        {"[Autre]\r\nCryptageZip=AES\r\n", ZipEncryption::Traditional},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const QString ini = dir.write("Sauvnet.ini", c.ini);
        EXPECT_EQ(ZipEncryptionSetting(ini), c.expected) << c.ini;
    }
    EXPECT_EQ(ZipEncryptionSetting(TempDir().file("Absent.ini")), ZipEncryption::Traditional);
}

} // namespace sauvnet
