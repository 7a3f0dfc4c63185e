#include "core/Cipher.h"
#include "core/ProgramFiles.h"
#include "core/ServerSettings.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

QByteArray keyStream(const QByteArray& key, int count)
{
    Cipher cipher;
    cipher.setKeyString(key);
    cipher.setText(QByteArray(count, '\0'));
    cipher.doXor();
    return cipher.text();
}

// First key bytes as tests/cipher_reference.py (written apart from the C++ code) gives them.
TEST(Cipher, StreamMatchesTheReference)
{
    struct Case {
        QByteArray key;
        std::vector<int> stream;
    } const cases[] = {
        {"ReserveNuageDouble", {247, 95, 175, 149, 20, 242, 121, 239, 29, 211, 38, 57, 140, 225, 42, 231}},
        {"A", {240, 12, 18, 161, 255, 247, 68, 114}},
        {"Cl\xe9", {169, 252, 236, 15, 192, 146, 222, 95}},
        {"", {150, 154, 26, 233, 188, 241, 248, 226}},
    };
    for (const auto& c : cases) {
        const QByteArray got = keyStream(c.key, static_cast<int>(c.stream.size()));
        std::vector<int> bytes(got.begin(), got.end());
        for (int& b : bytes)
            b &= 0xFF;
        EXPECT_EQ(bytes, c.stream) << c.key.constData();
    }
}

TEST(Cipher, PassIsItsOwnInverseAndRestartsWithTheKey)
{
    static const char kBytes[] = "Any byte\0\xff\x80 may appear";
    const QByteArray plain(kBytes, sizeof kBytes - 1);
    Cipher first;
    first.setKeyString(kServerSettingsKey);
    first.setText(plain);
    first.doXor();
    const QByteArray enciphered = first.text();
    EXPECT_EQ(enciphered.size(), plain.size());
    EXPECT_NE(enciphered, plain);

    first.doXor(); // the stream continues: no way back without the key
    EXPECT_NE(first.text(), plain);

    Cipher second;
    second.setKeyString(kServerSettingsKey);
    second.setText(enciphered);
    second.doXor();
    EXPECT_EQ(second.text(), plain);

    second.setKeyString(kServerSettingsKey);
    second.setText({});
    second.doXor();
    EXPECT_TRUE(second.text().isEmpty());
    second.setText(plain); // the empty pass took nothing from the stream
    second.doXor();
    EXPECT_EQ(second.text(), enciphered);
}

TEST(ServerSettings, FieldsRoundTripAndTrim)
{
    struct Case {
        ServerSettings in;
        ServerSettings out;
    } const cases[] = {
        {{"ftp.example.fr:2121", "user", "p w", QStringLiteral("Clé")},
         {"ftp.example.fr:2121", "user", "p w", QStringLiteral("Clé")}},
        {{QString(30, 'a'), QString(30, 'b'), QString(30, 'c'), QString(30, 'd')},
         {QString(30, 'a'), QString(30, 'b'), QString(30, 'c'), QString(30, 'd')}},
        {{"  padded  ", "", " ", "k"}, {"padded", "", "", "k"}},
    };
    for (const auto& c : cases) {
        const auto record = EncodeServerSettings(c.in);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->size(), kServerSettingsSize);
        const ServerSettings s = DecodeServerSettings(*record);
        EXPECT_EQ(QStringList({s.server, s.user, s.password, s.zipKey}),
                  QStringList({c.out.server, c.out.user, c.out.password, c.out.zipKey}));
    }
    EXPECT_FALSE(EncodeServerSettings({QString(31, 'a'), "", "", ""}));
    EXPECT_FALSE(EncodeServerSettings({"", "", "", QString(31, 'a')}));
}

TEST(ServerSettings, ShortFileReadsAsPaddedWithSpaces)
{
    const QByteArray record = *EncodeServerSettings({"host", QString(30, 'u'), "secret", "zip"});
    struct Case {
        int length;
        QStringList fields;
    } const cases[] = {
        {256, {"host", QString(30, 'u'), "secret", "zip"}},
        {131, {"host", QString(30, 'u'), "secret", "z"}},
        {75, {"host", QString(30, 'u'), "secre", ""}},
        {50, {"host", "uuuuuuuuuu", "", ""}},
        {0, {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        const ServerSettings s = DecodeServerSettings(record.left(c.length));
        EXPECT_EQ(QStringList({s.server, s.user, s.password, s.zipKey}), c.fields) << c.length;
    }
    EXPECT_EQ(DecodeServerSettings(record + "extra").server, "host");
}

TEST(ServerSettings, LoadFromTheProgramFolder)
{
    TempDir dir;
    EXPECT_FALSE(LoadServerSettings(ProgramFiles{dir.path()}.serverSettings()));
    dir.write("Sauvnet.cfg", *EncodeServerSettings({"h", "u", "p", "z"}));
    const auto loaded = LoadServerSettings(ProgramFiles{dir.path()}.serverSettings());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->zipKey, "z");
    EXPECT_FALSE(LoadServerSettings(dir.path())); // a folder is not a settings file
}

} // namespace

} // namespace sauvnet
