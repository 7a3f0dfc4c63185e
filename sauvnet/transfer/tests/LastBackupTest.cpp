// What the backup window says of the backup on the server as it opens.
#include "transfer/LastBackup.h"
#include "core/IniFile.h"
#include "testsupport/transfer/BackupTestSteps.h"

#include <QFile>
#include <gtest/gtest.h>

namespace sauvnet {

// The cipher is read from the archive's first bytes on the server: what protects the
// backup there, whatever this workstation's settings say now.
TEST(LastBackup, SaysWhichCipherProtectsTheBackup)
{
    const struct {
        const char* what;
        const char* cryptage; // the setting when the backup was sent
        const char* says;
    } cases[] = {
        {"AES by default", "", ", AES-256)."},
        {"traditional asked", "Traditionnel", ", chiffrement traditionnel)."},
        {"not a zip archive", nullptr, " Ko)."},
    };
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BackupStation st(fx);
        if (c.cryptage) {
            st.writeDossier(BackupStation::sampleDossier());
            WriteIni(st.state.files().settings(), QStringLiteral("General"), QStringLiteral("CryptageZip"),
                     QString::fromLatin1(c.cryptage));
            ASSERT_TRUE(SendAsBackup(st));
            WriteIni(st.state.files().settings(), QStringLiteral("General"), QStringLiteral("CryptageZip"), QString());
        } else {
            QFile archive(st.remoteArchive());
            ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
            archive.write(QByteArray(3 * 1024, 'z'));
        }
        const QString text = LastBackupText(st.state, st.clock, {});
        EXPECT_TRUE(text.startsWith(QStringLiteral("Dernière sauvegarde Internet : le "))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.says))) << text.toStdString();
    }
}

} // namespace sauvnet
