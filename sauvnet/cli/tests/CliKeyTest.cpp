// The key of a certificate trusted on first use, from the command line: recorded by a
// connection, shown, refused when the server shows another, forgotten on request.
#include "cli/tests/CliStation.h"

#include <gtest/gtest.h>

namespace sauvnet {

TEST(CliKey, RecordedShownRefusedWhenChangedThenForgotten)
{
    const CliStation s;
    // Points the account at the fixture's TLS server, so that a connection records the
    // certificate's key.
    s.writeServerSettings(s.fx.tlsServer);
    const QStringList key{QStringLiteral("empreinte")};
    const QStringList date{"date", "--numero", "P00123", "--intitule", "DUPONT", "--aga", "AGA28"};
    // Before any connection, the empreinte command shows the TLS mode and no recorded key.
    EXPECT_EQ(s.run(key).out, QStringLiteral("TLS=auto\nAucune empreinte enregistrée.\n"));

    // The date command still fails, for lack of a backup, but getting that far shows that the TLS
    // connection succeeded and the key was recorded.
    CliResult r = s.run(date); // no backup: the connection itself went through
    EXPECT_TRUE(r.err.contains(QStringLiteral("Aucune sauvegarde présente sur Internet !"))) << r.err.toStdString();
    r = s.run(key);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nEmpreinte=sha256//"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("\nEmpreinteServeur=") + s.fx.tlsServer + u'\n'));

    // The same server name now showing another certificate.
    const QString recorded = r.out.section(u'\n', 1, 1).mid(QStringLiteral("Empreinte=").size());
    // Sauvnet.ini is written by hand with the recorded key tied to the other server's name, in
    // CRLF lines, so the CLI sees a known name presenting a different certificate.
    s.writeIni(QStringLiteral("[Serveur]\r\nEmpreinte=%1\r\nEmpreinteServeur=%2\r\n")
                   .arg(recorded, s.fx.otherCertificateServer)
                   .toLatin1());
    s.writeServerSettings(s.fx.otherCertificateServer);
    r = s.run(date);
    // The mismatch ends the command with exit 1 and a message quoting the recorded key.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Connection au site impossible.\n\nLe certificat du serveur")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Empreinte enregistrée : ") + recorded)) << r.err.toStdString();

    // After --oublier the key is dropped, and the next encrypted connection records the new
    // server's key instead of refusing it.
    r = s.run(key + QStringList{QStringLiteral("--oublier")});
    EXPECT_EQ(r.out,
              QStringLiteral("Empreinte oubliée : la prochaine connexion chiffrée enregistrera celle du serveur.\n"));
    r = s.run(date);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Aucune sauvegarde présente sur Internet !"))) << r.err.toStdString();
    EXPECT_TRUE(s.run(key).out.contains(QStringLiteral("EmpreinteServeur=") + s.fx.otherCertificateServer));
    // Three date runs give only two logins: the run refused over the certificate never logged in.
    EXPECT_EQ(s.fx.logins(), (QStringList{"tls", "tls"}));
}

TEST(CliLog, EachOperationIsLoggedAndVerboseShowsTheDialogueWithoutThePassword)
{
    const CliStation s;
    const QStringList date{"date", "--numero", "P00123", "--intitule", "DUPONT", "--aga", "AGA28"};
    CliResult r = s.run(date);
    // Without --verbose the FTP dialogue stays off standard error.
    EXPECT_FALSE(r.err.contains(QStringLiteral("> USER"))); // quiet without --verbose
    r = s.run(date + QStringList{QStringLiteral("--verbose")});
    // With --verbose, commands sent (>) and replies received (<) are shown with the password
    // masked as ****, along with the step and outcome lines.
    for (const char* said : {"> USER ", "> PASS ****", "< 230 ", "étape : Connection au site ...", "fin : échec"})
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(said))) << said << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(QStringLiteral("Aucune sauvegarde présente sur Internet !\n"))) << r.err.toStdString();

    // Sauvnet.log in the program folder holds both runs, hence two start entries and two failure
    // entries.
    const QString log = QString::fromUtf8(s.program.read(QStringLiteral("Sauvnet.log")));
    EXPECT_EQ(log.count(QStringLiteral("] commande : date ; début : ")), 2);
    EXPECT_EQ(log.count(QStringLiteral("] fin : échec")), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("connecté à ") + s.fx.server)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("avertissement : Aucune sauvegarde présente sur Internet !")));
    // The password appears neither in the log nor on the terminal.
    EXPECT_FALSE(log.contains(s.fx.password)) << log.toStdString();
    EXPECT_FALSE(r.err.contains(s.fx.password));
}

} // namespace sauvnet
