// The workflows over an encrypted connection: the key trusted on first use lands in
// Sauvnet.ini, a backup goes and comes back, and a refused certificate is said with both
// keys in the failure box.
#include "core/FailureBox.h"
#include "core/IniFile.h"
#include "core/ServerSettings.h"
#include "testsupport/transfer/BackupTestSteps.h"
#include "transfer/ReceiveDossier.h"

#include <QDir>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Reads one key of the server section from the station's settings file.
QString serverSetting(const BackupStation& st, const char* key)
{
    return ReadIni(st.state.files().settings(), kServerSection, QString::fromLatin1(key));
}

} // namespace

TEST(SecureConnection, ABackupGoesAndComesBackOverTls)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    st.state.FtpServer = fx.tlsServer;
    st.writeDossier(BackupStation::sampleDossier());
    ASSERT_TRUE(SendAsBackup(st));
    // The first send trusts the server's key: its fingerprint lands under "Empreinte" with a
    // sha256// prefix, next to the server it belongs to.
    EXPECT_TRUE(serverSetting(st, "Empreinte").startsWith(QStringLiteral("sha256//")));
    EXPECT_EQ(serverSetting(st, "EmpreinteServeur"), fx.tlsServer);

    // The local dossier is removed and the station's recorders reset, so the receive must rebuild
    // every file from the server; two yes answers and one info box are scripted for it.
    QDir(st.dossierFolder()).removeRecursively();
    st.resetDoubles();
    st.prompter.answer(true).answer(true).expectInfo();
    ASSERT_TRUE(ReceiveDossier(st.ports(), RestoreChoice{TransferType::Complete, QStringLiteral("2024")}));
    EXPECT_EQ(st.dossierFiles(), BackupStation::sampleDossier());
    // One TLS login per workflow, the send and the receive.
    EXPECT_EQ(fx.logins(), (QStringList{"tls", "tls"}));
}

TEST(SecureConnection, AChangedCertificateIsRefusedWithBothKeysSaid)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    BackupStation st(fx);
    const QByteArray recorded = "sha256//47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=";
    // A key this server's certificate does not match is recorded in advance; reloading the TLS
    // settings puts it into the state before the run.
    SaveTrustedKey(st.state.files().settings(), fx.otherCertificateServer, recorded);
    st.state.tls = LoadTlsSettings(st.state.files().settings());
    st.state.FtpServer = fx.otherCertificateServer;
    st.writeDossier(BackupStation::sampleDossier());
    st.prompter.expectInfo();
    EXPECT_FALSE(ReceiveDossier(st.ports(), RestoreChoice{TransferType::Complete, QStringLiteral("2024")}));

    ASSERT_EQ(st.prompter.boxes().size(), 1);
    const QString text = st.prompter.boxes()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Connection au site impossible.\r\n\r\nLe certificat du serveur")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLatin1(recorded)));
    // The recorded key and the presented one both appear, each with its sha256// prefix, and
    // nothing else in the text carries that prefix.
    EXPECT_EQ(text.count(QStringLiteral("sha256//")), 2);
    EXPECT_TRUE(text.endsWith(kNothingChangedText));
    EXPECT_EQ(serverSetting(st, "Empreinte"), QString::fromLatin1(recorded)); // not replaced silently
    // The refusal comes before any login, and the local dossier stays as written.
    EXPECT_TRUE(fx.logins().isEmpty());
    EXPECT_EQ(st.dossierFiles(), BackupStation::sampleDossier());
}

} // namespace sauvnet
