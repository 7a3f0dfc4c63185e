/*
 * Tests the Cipher key stream and the Sauvnet.cfg record. The stream is checked against fixed
 * reference bytes and for how it continues and restarts. The record tests cover the four server
 * fields with their 30-character limit, the refusal of damaged records, and loading from a program
 * folder with its statuses and damage messages.
 */
#include "core/Cipher.h"
#include "core/ProgramFiles.h"
#include "core/ServerSettings.h"

#include "testsupport/ChildProcess.h"
#include "testsupport/DamagedServerSettings.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

QByteArray keyStream(const QByteArray& key, int count)
{
    // A pass over zero bytes leaves, as text, the stream bytes themselves.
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
        // QByteArray bytes are char and may be negative; masking turns -9 into 247 to match the
        // reference values.
        for (int& b : bytes)
            b &= 0xFF;
        EXPECT_EQ(bytes, c.stream) << c.key.constData();
    }
}

TEST(Cipher, PassIsItsOwnInverseAndRestartsWithTheKey)
{
    static const char kBytes[] = "Any byte\0\xff\x80 may appear";
    // sizeof minus 1 drops only the final terminator; the inner NUL stays part of the data.
    const QByteArray plain(kBytes, sizeof kBytes - 1);
    Cipher first;
    first.setKeyString(kServerSettingsKey);
    first.setText(plain);
    first.doXor();
    const QByteArray enciphered = first.text();
    EXPECT_EQ(enciphered.size(), plain.size());
    EXPECT_NE(enciphered, plain);

    // A second pass on the same object uses the next stream bytes, not the first ones again.
    first.doXor(); // the stream continues: no way back without the key
    EXPECT_NE(first.text(), plain);

    Cipher second;
    second.setKeyString(kServerSettingsKey);
    second.setText(enciphered);
    second.doXor();
    EXPECT_EQ(second.text(), plain);

    // setKeyString starts the stream over, so the pass below must reproduce the first
    // encipherment.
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
        // Every record has the same fixed size whatever the field lengths; the load test below
        // expects 256 bytes.
        EXPECT_EQ(record->size(), kServerSettingsSize);
        const auto decoded = DecodeServerSettings(*record);
        ASSERT_TRUE(decoded);
        const ServerSettings& s = *decoded;
        EXPECT_EQ(QStringList({s.server, s.user, s.password, s.zipKey}),
                  QStringList({c.out.server, c.out.user, c.out.password, c.out.zipKey}));
    }
    // 30 characters per field is the most accepted: 31 in the server or the archive key makes
    // encoding fail.
    EXPECT_FALSE(EncodeServerSettings({QString(31, 'a'), "", "", ""}));
    EXPECT_FALSE(EncodeServerSettings({"", "", "", QString(31, 'a')}));
}

// Only a record as it was written decodes: a cut one would give a shorter archive key
// that no other workstation knows, so nothing is made up from missing bytes.
TEST(ServerSettings, OnlyAWholeRecordOfTextDecodes)
{
    for (const DamagedServerSettings& d : DamagedServerSettingsFiles({"host", QString(30, 'u'), "secret", "KEY"})) {
        SCOPED_TRACE(d.what);
        QString damage;
        // Each damaged variant must fail, and its damage text must start with the expected reason.
        EXPECT_FALSE(DecodeServerSettings(d.bytes, &damage));
        EXPECT_TRUE(damage.startsWith(d.reason)) << damage.toStdString();
    }
}

TEST(ServerSettings, LoadFromTheProgramFolder)
{
    using Status = ServerSettingsRead::Status;
    TempDir dir;
    const QString path = ProgramFiles{dir.path()}.serverSettings();
    EXPECT_EQ(LoadServerSettings(path).status, Status::Absent);
    dir.write("Sauvnet.cfg", *EncodeServerSettings({"h", "u", "p", "z"}));
    const ServerSettingsRead loaded = LoadServerSettings(path);
    ASSERT_EQ(loaded.status, Status::Read);
    EXPECT_EQ(loaded.settings.zipKey, "z");
    // A folder given as the file path is Unreadable, not Absent.
    EXPECT_EQ(LoadServerSettings(dir.path()).status, Status::Unreadable); // a folder is not a settings file
    EXPECT_TRUE(LoadServerSettings(dir.path())
                    .damage.startsWith(QStringLiteral(
                        "Le fichier Sauvnet.cfg n'a pas pu être lu : ce n'est pas un fichier ordinaire.")));
    // A file its user may not read says so, rather than that it is missing.
    QFile::setPermissions(path, QFile::WriteOwner);
    // The denied read runs inside RunWithFileModesEnforced, and the test expects it to report
    // true.
    EXPECT_EQ(RunWithFileModesEnforced([&path] {
                  const ServerSettingsRead denied = LoadServerSettings(path);
                  return denied.status == Status::Unreadable
                         && denied.damage.startsWith(
                             QStringLiteral("Le fichier Sauvnet.cfg n'a pas pu être lu : permission refusée."));
              }),
              std::optional<bool>(true));
    // Read permission is restored so that the next write and load below see an ordinary readable
    // file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    // Keeping only 131 of the 256 bytes triggers the short-record message checked below.
    dir.write("Sauvnet.cfg", EncodeServerSettings({"h", "u", "p", "z"})->left(131));
    const ServerSettingsRead cut = LoadServerSettings(path);
    EXPECT_EQ(cut.status, Status::Damaged);
    EXPECT_EQ(cut.damage,
              QStringLiteral("Le fichier Sauvnet.cfg est endommagé : il ne fait que 131 octets au lieu de 256.\n\n"
                             "Fichier : %1\n\nAucune connexion n'est faite avec ce fichier : il doit être réécrit "
                             "avec sauvnet-cfg write (ou sauvnet-cli installer --remplacer), ou remplacé par celui de "
                             "l'installation.")
                  .arg(path));
    // A damaged read leaves the archive key empty.
    EXPECT_EQ(cut.settings.zipKey, QString());
}

} // namespace

} // namespace sauvnet
