// sauvnet-cli run as a scheduler would run it (no terminal) against the FTP fixture.
#include "cli/tests/CliStation.h"
#include "core/ProgramLock.h"
#include "core/RemoteNameRules.h"
#include "core/ServerSettings.h"
#include "store/zip/ZipArchive.h"
#include "testsupport/DamagedServerSettings.h"
#include "testsupport/Fifo.h"
#include "testsupport/TamponRecords.h"
#include "transfer/TamponFile.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Exact standard output of a successful backup or restore of the sample dossier; its remote
// archive is named number-title, P00123-DUPONT.zip.
const QString kSent = QStringLiteral("Envoi du dossier Bilvaron 'P00123-DUPONT' terminé sans erreur.\n");
const QString kRestored = QStringLiteral("Réception du dossier Bilvaron 'P00123-DUPONT' terminé sans erreur.\n");
// Matched with contains(), because this text sits inside a longer error message.
const QString kNoBackup = QStringLiteral("Aucune sauvegarde présente sur Internet !");

// Index 1 of the result is the --dossier value, so once a command is prepended it is index 2; the
// tests overwrite backup[2] and restore[2] to point at another folder.
QStringList dossierArgs(const CliStation& s, const QString& title = QStringLiteral("DUPONT"))
{
    return {QStringLiteral("--dossier"),  s.dossierFolder(),
            QStringLiteral("--numero"),   QStringLiteral("P00123"),
            QStringLiteral("--intitule"), title,
            QStringLiteral("--aga"),      QStringLiteral("AGA28")};
}

QStringList backupArgs(const CliStation& s)
{
    return QStringList{QStringLiteral("sauvegarder")} + dossierArgs(s);
}

// The extra options go before --oui, which is needed because these runs have no terminal and
// confirmation would otherwise be a usage error (exit 2).
QStringList restoreArgs(const CliStation& s, const QStringList& more, const QString& title = QStringLiteral("DUPONT"))
{
    return QStringList{QStringLiteral("restaurer")} + dossierArgs(s, title) + more
           + QStringList{QStringLiteral("--oui")};
}

// Only the server-side identity, with no local folder. It uses the same number, title and AGA28 as
// dossierArgs, so these commands see the archive that backupArgs made.
QStringList dossierOnServer()
{
    return {"--numero", "P00123", "--intitule", "DUPONT", "--aga", "AGA28"};
}

// Entries total 100 + 50 = 150 and outgoings 250, so tampon-voir must report a balance of -100,00.
QByteArray sampleTampon()
{
    return TamponHeader() + TamponRecord({.label = "VENTE", .amount = "100.00", .account = "706000"})
           + TamponRecord({.label = "APPORT", .amount = "50.00", .account = "108000"})
           + TamponRecord({.label = "LOYER", .amount = "-250.00", .account = "613000"});
}

// The order of list output is not relied on. Sorting puts rows in number order to match the
// expected cases, and SkipEmptyParts drops the empty piece after the final newline.
QStringList sortedLines(const QString& text)
{
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

// The first four columns of a list row; the fifth, the date, must be there.
QStringList rowStart(const QString& line)
{
    // A row like "P00123\tDUPONT\tDUPONT\t1 Ko\t<date>" splits into five cells; the date varies,
    // so only its presence is checked.
    const QStringList cells = line.split(u'\t');
    EXPECT_EQ(cells.size(), 5) << line.toStdString();
    EXPECT_FALSE(cells.value(4).isEmpty()) << line.toStdString();
    return cells.mid(0, 4);
}

// Success means exit 0, exactly the expected standard output and nothing at all on standard error.
void expectSuccess(const CliResult& r, const QString& out)
{
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, QString());
}

} // namespace

TEST(CliBackup, BackupRewritesTheTitleThenRestoreBringsTheDossierBack)
{
    const CliStation s;
    // An old title is planted first, so the check below proves that the backup rewrote
    // Intitule.dat with the given title and a CRLF ending.
    s.program.write(QStringLiteral("compta/P00123/Intitule.dat"), "ANCIEN TITRE\r\n");
    expectSuccess(s.run(backupArgs(s)), kSent);
    EXPECT_EQ(s.program.read(QStringLiteral("compta/P00123/Intitule.dat")), QByteArray("DUPONT\r\n"));
    EXPECT_EQ(s.remoteNames(QStringLiteral("AGA28")), QStringList{QStringLiteral("P00123-DUPONT.zip")});
    // Temp.zip is staged in the program folder and must be gone after a successful run.
    EXPECT_FALSE(QFile::exists(s.program.file(QStringLiteral("Temp.zip"))));

    // One file is changed and another deleted, so a complete restore must both overwrite and
    // recreate files.
    s.program.write(QStringLiteral("compta/P00123/Comp2024.dat"), "changed");
    QFile::remove(s.program.file(QStringLiteral("compta/P00123/Guide.dat")));
    expectSuccess(s.run(restoreArgs(s, {QStringLiteral("--type"), QStringLiteral("complet")})), kRestored);
    EXPECT_EQ(s.dossierFiles(), CliStation::sampleDossier());

    // A year alone: only that year's files come back.
    s.program.write(QStringLiteral("compta/P00123/Comp2024.dat"), "changed");
    s.program.write(QStringLiteral("compta/P00123/Guide.dat"), "changed");
    // A restore of the year 2024 brings back Comp2024.dat but leaves Guide.dat as changed, since
    // that file is not one of the year's files.
    expectSuccess(s.run(restoreArgs(s, {QStringLiteral("--type"), QStringLiteral("annee"), QStringLiteral("--annee"),
                                        QStringLiteral("2024")})),
                  kRestored);
    EXPECT_EQ(s.program.read(QStringLiteral("compta/P00123/Comp2024.dat")),
              CliStation::sampleDossier()["Comp2024.dat"]);
    EXPECT_EQ(s.program.read(QStringLiteral("compta/P00123/Guide.dat")), QByteArray("changed"));
}

// The folder given is the folder backed up and restored, whatever it is called; a sibling
// under the name a quote-stripping reader would see is never touched.
TEST(CliBackup, ADossierFolderIsAPathWhateverItsCharacters)
{
    const CliStation s;
    // With the quote stripped, "a\"b" reads as "ab", so this decoy sits exactly where a misparsed
    // path would land.
    const QMap<QString, QByteArray> decoy = {{QStringLiteral("Dossier.dat"), "another client"}};
    s.writeDossier(decoy, QStringLiteral("compta/ab/P00123"));
    // The parent names hold a double quote, shell metacharacters and globs, and a decomposed
    // accent; all must pass through untouched.
    for (const QString& parent :
         {QStringLiteral("a\"b"), QStringLiteral(" $HOME `id` [*?] 'q' "), QStringLiteral("Comptabilite\u0301")}) {
        SCOPED_TRACE(parent.toStdString());
        const QString folder = QStringLiteral("compta/%1/P00123").arg(parent);
        s.writeDossier(CliStation::sampleDossier(), folder);
        QStringList backup = backupArgs(s);
        // backup[2] is the --dossier value; see dossierArgs.
        backup[2] = s.program.file(folder);
        expectSuccess(s.run(backup), kSent);

        // The folder is removed entirely, so the restore must recreate it from the archive.
        ASSERT_TRUE(QDir(s.program.file(folder)).removeRecursively());
        QStringList restore = restoreArgs(s, {QStringLiteral("--type"), QStringLiteral("complet")});
        restore[2] = s.program.file(folder);
        expectSuccess(s.run(restore), kRestored);
        EXPECT_EQ(s.dossierFiles(folder), CliStation::sampleDossier());
    }
    // The decoy still holds its own content after all three rounds, so no run wrote to it.
    EXPECT_EQ(s.dossierFiles(QStringLiteral("compta/ab/P00123")), decoy);
}

TEST(CliBackup, VerifyReadsTheBackupAsARestoreWouldAndLeavesTheDossier)
{
    const CliStation s;
    const QStringList verify = QStringList{QStringLiteral("verifier")} + dossierOnServer();
    CliResult r = s.run(verify);
    // Before any backup exists, verifier fails with exit 1 and the no-backup text.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(kNoBackup)) << r.err.toStdString();

    expectSuccess(s.run(backupArgs(s)), kSent);
    // The dossier is captured so verifier can be shown to leave it intact and its file count can
    // be checked in the message.
    const auto dossier = s.dossierFiles();
    r = s.run(verify);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("La sauvegarde Internet du dossier Bilvaron 'P00123-DUPONT' du ")))
        << r.out.toStdString();
    // The message reports the archive's file count, which must equal the number of files in the
    // local dossier.
    EXPECT_TRUE(r.out.endsWith(QStringLiteral(" peut être restaurée : %1 fichiers, chiffrement AES-256, mot de passe "
                                              "et contrôles des données corrects.\n")
                                   .arg(dossier.size())))
        << r.out.toStdString();

    // Damaged on the server: the listed size is right, the data is not.
    const QString remote = s.fx.agaFolder(QStringLiteral("AGA28")) + QStringLiteral("/P00123-DUPONT.zip");
    QFile archive(remote);
    ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
    // 64 zero bytes are written at one third of the file, so the size stays the same and only
    // reading the content can reveal the damage.
    archive.seek(archive.size() / 3);
    archive.write(QByteArray(64, '\0'));
    archive.close();
    r = s.run(verify);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Sauvegarde Internet illisible.\n\nLa sauvegarde Internet du "
                                                "dossier Bilvaron 'P00123-DUPONT' du ")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral(" ne pourrait pas être restaurée : elle est endommagée ou incomplète.")))
        << r.err.toStdString();
    // A failed verification leaves no trace locally: the dossier is unchanged and no Temp.zip
    // remains.
    EXPECT_EQ(s.dossierFiles(), dossier);
    EXPECT_FALSE(QFile::exists(s.program.file(QStringLiteral("Temp.zip"))));
}

// What protects a backup is read from the archive on the server, not from our settings: AES
// by default; the traditional cipher only when the office asks for it, then with a warning
// in the log and from verifier; a Tampon archive the other way round.
TEST(CliBackup, BackupsAreAesUnlessTheOfficeAsksForTheTraditionalCipher)
{
    struct Case {
        const char* what;
        QByteArray ini;
        ZipCipher backup;
        ZipCipher tampon;
    };
    // Backups default to AES and Tampon archives to the traditional cipher; [General] switches
    // only the backup, and [TamponDat] switches only the Tampon archive.
    const Case cases[] = {
        {"no setting", "", ZipCipher::Aes256, ZipCipher::Traditional},
        {"traditional asked", "[General]\r\nCryptageZip=Traditionnel\r\n", ZipCipher::Traditional,
         ZipCipher::Traditional},
        {"AES for Tampon files", "[TamponDat]\r\nCryptageZip=AES\r\n", ZipCipher::Aes256, ZipCipher::Aes256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new station for each case, so no Sauvnet.ini setting or log line carries over from the
        // previous case.
        const CliStation s;
        s.writeIni(c.ini);
        expectSuccess(s.run(backupArgs(s)), kSent);
        const QString folder = s.fx.agaFolder(QStringLiteral("AGA28"));
        EXPECT_EQ(ZipArchiveCipher(folder + QStringLiteral("/P00123-DUPONT.zip")), c.backup);
        // The log warning about the traditional algorithm appears only when the backup used that
        // cipher.
        const bool warned = s.program.read(QStringLiteral("Sauvnet.log")).contains("algorithme traditionnel");
        EXPECT_EQ(warned, c.backup == ZipCipher::Traditional);
        const CliResult verified = s.run(QStringList{QStringLiteral("verifier")} + dossierOnServer());
        // verifier mentions a public attack only for a traditional-cipher backup, since it reads
        // the cipher from the archive itself.
        EXPECT_EQ(verified.out.contains(QStringLiteral("attaque publique")), c.backup == ZipCipher::Traditional)
            << verified.out.toStdString();

        s.program.write(QStringLiteral("Tampon.dat"), sampleTampon());
        ASSERT_EQ(s.run({QStringLiteral("tampon-envoyer"), QStringLiteral("--fichier"),
                         s.program.file(QStringLiteral("Tampon.dat")), QStringLiteral("--numero"),
                         QStringLiteral("P00123"), QStringLiteral("--intitule"), QStringLiteral("DUPONT"),
                         QStringLiteral("--aga"), QStringLiteral("AGA28")})
                      .exitCode,
                  0);
        // The Tampon archive carries the -tp suffix and is checked against its own expected
        // cipher.
        EXPECT_EQ(ZipArchiveCipher(folder + QStringLiteral("/P00123-DUPONT-tp.zip")), c.tampon);
    }
}

TEST(CliBackup, DateAndDeletionFollowTheBackupOfTheDestination)
{
    const CliStation s;
    // Both commands address only the server archive, so they depend on what AGA28 holds, not on
    // the local folder.
    const QStringList date = QStringList{QStringLiteral("date")} + dossierOnServer();
    const QStringList remove = QStringList{QStringLiteral("supprimer")} + dossierOnServer() + QStringList{"--oui"};
    struct Step {
        const char* what;
        QStringList args;
        int exitCode;
        QString text; // the start of standard output on success, a part of standard error on failure
    };
    // The steps share one station and run in order, so each one sees the server as the previous
    // steps left it.
    const Step steps[] = {
        {"date before any backup", date, 1, kNoBackup},
        {"backup", backupArgs(s), 0, kSent},
        {"date of the backup", date, 0, QStringLiteral("Dernière sauvegarde Internet:\n\nLe ")},
        {"date in another destination",
         QStringList{"date", "--numero", "P00123", "--intitule", "DUPONT", "--aga", "AGA44"}, 1, kNoBackup},
        {"deletion", remove, 0, QStringLiteral("Sauvegarde internet supprimé.\n")},
        {"date after the deletion", date, 1, kNoBackup},
        {"deletion of nothing", remove, 1, kNoBackup},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const CliResult r = s.run(step.args);
        EXPECT_EQ(r.exitCode, step.exitCode) << r.err.toStdString();
        if (step.exitCode == 0)
            EXPECT_TRUE(r.out.startsWith(step.text)) << r.out.toStdString();
        else
            EXPECT_TRUE(r.err.contains(step.text)) << r.err.toStdString();
    }
}

// A server may deny MDTM or SIZE with 550, as it would for a missing file: the folder's
// listing then says whether the backup is there, and what it holds.
TEST(CliBackup, ServersThatDenyMdtmOrSizeStillKeepAndGiveBackTheBackup)
{
    // Each fixture kind refuses one of the two FTP commands with 550; the whole sequence must
    // still succeed.
    for (const char* kind : {"denymdtm", "denysize"}) {
        SCOPED_TRACE(kind);
        const CliStation s(QString::fromLatin1(kind));
        const QStringList listArgs = {QStringLiteral("liste"), QStringLiteral("--dossier"), s.dossierFolder(),
                                      QStringLiteral("--aga"), QStringLiteral("AGA28")};
        struct Step {
            const char* what;
            QStringList args;
            QString out; // the start of standard output
        };
        const Step steps[] = {
            {"backup", backupArgs(s), kSent},
            {"backup again, over the first", backupArgs(s), kSent},
            {"date", QStringList{QStringLiteral("date")} + dossierOnServer(),
             QStringLiteral("Dernière sauvegarde Internet:\n\nLe ")},
            {"verify", QStringList{QStringLiteral("verifier")} + dossierOnServer(),
             QStringLiteral("La sauvegarde Internet du dossier Bilvaron 'P00123-DUPONT' du ")},
            {"list", listArgs, QStringLiteral("P00123\tDUPONT\tDUPONT\t")},
            {"restore", restoreArgs(s, {QStringLiteral("--type"), QStringLiteral("complet")}), kRestored},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const CliResult r = s.run(step.args);
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.startsWith(step.out)) << r.out.toStdString();
        }
        EXPECT_EQ(s.remoteNames(QStringLiteral("AGA28")), QStringList{QStringLiteral("P00123-DUPONT.zip")});
        EXPECT_EQ(s.dossierFiles(), CliStation::sampleDossier());
    }
}

// The cap comes from Sauvnet.ini, or from the command line, which wins; the log says it.
TEST(CliBackup, ARateCapFromTheSettingsOrTheCommandLineIsTakenAndLogged)
{
    const CliStation s;
    // The ini cap of 2000 applies unless the command line gives --debit-max.
    s.writeIni("[Serveur]\r\nDebitMax=2000\r\n");
    const QStringList cap = {QStringLiteral("--debit-max"), QStringLiteral("500")};
    // A value of 0 lifts the cap, so nothing about a limit may be logged.
    const QStringList none = {QStringLiteral("--debit-max"), QStringLiteral("0")};
    const struct {
        const char* what;
        QStringList args;
        QString logged; // "" when no cap may be logged
    } cases[] = {
        {"from Sauvnet.ini", backupArgs(s), QStringLiteral(", débit limité à 2000 Ko/s")},
        {"from the command line", backupArgs(s) + cap, QStringLiteral(", débit limité à 500 Ko/s")},
        {"lifted on the command line", backupArgs(s) + none, QString()},
        {"restore", restoreArgs(s, QStringList{QStringLiteral("--type"), QStringLiteral("complet")} + cap),
         QStringLiteral(", débit limité à 500 Ko/s")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is removed before each case, so a line left by an earlier case cannot satisfy
        // the check.
        QFile::remove(s.program.file(QStringLiteral("Sauvnet.log")));
        const CliResult r = s.run(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString log = QString::fromUtf8(s.program.read(QStringLiteral("Sauvnet.log")));
        EXPECT_EQ(log.contains(QStringLiteral("débit limité")), !c.logged.isEmpty()) << log.toStdString();
        if (!c.logged.isEmpty()) {
            EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
        }
    }
    // All four runs, including the restore, leave the sample dossier as it was.
    EXPECT_EQ(s.dossierFiles(), CliStation::sampleDossier());
    // Negative and non-numeric values are refused, and so are 2 and 999999999, while 500 and 2000
    // are accepted; each refusal is a usage error with exit 2.
    for (const char* wrong : {"-5", "abc", "2", "999999999"}) {
        SCOPED_TRACE(wrong);
        const CliResult r =
            s.run(backupArgs(s) + QStringList{QStringLiteral("--debit-max"), QString::fromLatin1(wrong)});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("débit invalide : %1").arg(QString::fromLatin1(wrong))))
            << r.err.toStdString();
    }
}

TEST(CliLists, BothListsShowTheirDestinationsRowsComparedWithTheLocalDossiers)
{
    const CliStation s;
    // The backup list reads AGA28 and the Tampon list reads AGA44, each from its own section of
    // the ini.
    s.writeIni("[General]\r\nDossierFTP=AGA28\r\n[TamponDat]\r\nDossierFTP=AGA44\r\n");
    // Sizes show in Ko: 100 and 10 give 1 Ko, 1500 gives 1 Ko, 5000 gives 4 Ko and 0 gives 0 Ko,
    // so a non-zero size under 1024 counts as 1.
    s.putRemote(QStringLiteral("AGA28"), QStringLiteral("P00123-DUPONT.zip"), 100);
    s.putRemote(QStringLiteral("AGA28"), QStringLiteral("P00200-MARTIN.zip"), 5000);
    // This Tampon archive sits in the backup destination: liste leaves it out because of its -tp
    // suffix, and tampon-liste never reads AGA28.
    s.putRemote(QStringLiteral("AGA28"), QStringLiteral("P00300-X-tp.zip"), 10);
    s.putRemote(QStringLiteral("AGA44"), QStringLiteral("P00123-DURAND-tp.zip"), 1500);
    s.putRemote(QStringLiteral("AGA44"), QStringLiteral("P00400-Y-tp.zip"), 0);
    const QStringList beside = {QStringLiteral("--dossier"), s.dossierFolder()};
    struct Case {
        const char* command;
        QList<QStringList> rows;
    };
    // The third column is the local dossier's title, or "Pas de dossier"; P00123 shows DUPONT
    // locally even though its Tampon archive says DURAND.
    const Case cases[] = {
        {"liste", {{"P00123", "DUPONT", "DUPONT", "1 Ko"}, {"P00200", "MARTIN", "Pas de dossier", "4 Ko"}}},
        {"tampon-liste", {{"P00123", "DURAND", "DUPONT", "1 Ko"}, {"P00400", "Y", "Pas de dossier", "0 Ko"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const CliResult r = s.run(QStringList{QString::fromLatin1(c.command)} + beside);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList lines = sortedLines(r.out);
        ASSERT_EQ(lines.size(), c.rows.size()) << r.out.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(rowStart(lines[i]), c.rows[i]);
    }
}

// "Nothing waiting" and "could not list" must differ for a script.
TEST(CliLists, AListThatCannotBeReadExitsWithOneAndTheReason)
{
    struct Case {
        const char* what;
        QString kind;
        QString aga;
        QString text;
    };
    // A missing destination folder and a listing cut off mid-transfer must each be reported, never
    // shown as an empty list.
    const Case cases[] = {
        {"destination's folder missing on the server", QStringLiteral("rw"), QStringLiteral("AGA99"),
         QStringLiteral("Lecture des dossiers impossible : le dossier AGA99 est absent du site.\n")},
        {"listing cut by the server", QStringLiteral("drop200"), QStringLiteral("AGA28"),
         QStringLiteral("Lecture des dossiers impossible : la connexion au site a été interrompue.\n")},
    };
    for (const Case& c : cases)
        for (const char* command : {"liste", "tampon-liste"}) {
            SCOPED_TRACE(std::string(c.what) + " / " + command);
            const CliStation s(c.kind);
            for (int i = 0; i < 40; ++i) // a listing far longer than what the cut lets through
                s.putRemote(QStringLiteral("AGA28"), QStringLiteral("P%1-NOM-tp.zip").arg(i, 5, 10, QLatin1Char('0')),
                            10);
            // No --dossier is given, so the failure comes from the server alone; standard output
            // must stay empty so a script sees no rows.
            const CliResult r = s.run({QString::fromLatin1(command), QStringLiteral("--aga"), c.aga});
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.out, QString());
            EXPECT_EQ(r.err, c.text);
        }
    // A destination read from Sauvnet.ini obeys the rule of --aga: no way out of BilvaronBAK.
    for (const char* command : {"liste", "tampon-liste"}) {
        SCOPED_TRACE(command);
        const CliStation s;
        // The same destination rule is enforced on values read from Sauvnet.ini, before any
        // listing.
        s.writeIni("[General]\r\nDossierFTP=AGA00/../../x\r\n[TamponDat]\r\nDossierFTP=AGA00/../../x\r\n");
        const CliResult r = s.run({QString::fromLatin1(command)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(
            r.err.startsWith(QStringLiteral("Le destinataire enregistré dans Sauvnet.ini (DossierFTP) est invalide")))
            << r.err.toStdString();
    }
}

// Tabs, escapes and other controls in names from the server never break a row nor reach
// the terminal.
TEST(CliLists, ControlCharactersOfServerNamesAreReplaced)
{
    const CliStation s;
    // Each control character becomes U+FFFD: the tab, the ESC of "\x1b[2J" (its "[2J" stays as
    // text), \x01 and DEL.
    s.putRemote(QStringLiteral("AGA28"), QStringLiteral("P00123-A\tB\x1b[2JC\x01.zip"), 10);
    s.putRemote(QStringLiteral("AGA28"), QStringLiteral("P00124-D\tE\x7f-tp.zip"), 10);
    const struct {
        const char* command;
        QStringList row;
    } cases[] = {
        {"liste", {"P00123", "A\uFFFDB\uFFFD[2JC\uFFFD", "Pas de dossier", "1 Ko"}},
        {"tampon-liste", {"P00124", "D\uFFFDE\uFFFD", "Pas de dossier", "1 Ko"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const CliResult r = s.run({QString::fromLatin1(c.command), QStringLiteral("--aga"), QStringLiteral("AGA28")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << r.out.toStdString();
        EXPECT_EQ(rowStart(lines[0]), c.row);
        // No raw ESC byte reaches standard output.
        EXPECT_FALSE(r.out.contains(QChar(0x1b)));
    }
}

TEST(CliTampon, SendReceiveWithAndWithoutErasingThenView)
{
    const CliStation s;
    const QByteArray tampon = sampleTampon();
    // The file is sent from elsewhere; the next check shows no Tampon.dat copy is left in the
    // program folder.
    const QString exported = s.program.write(QStringLiteral("export/tampon-export.dat"), tampon);
    const QStringList dossier = {QStringLiteral("--numero"), QStringLiteral("P00123"), QStringLiteral("--intitule"),
                                 QStringLiteral("DUPONT"),   QStringLiteral("--aga"),  QStringLiteral("AGA10")};
    const QStringList remote = {QStringLiteral("P00123-DUPONT-tp.zip")};

    expectSuccess(s.run(QStringList{"tampon-envoyer", "--fichier", exported} + dossier),
                  QStringLiteral("Envoi du fichier Tampon.dat terminé sans erreur.\n"));
    EXPECT_EQ(s.remoteNames(QStringLiteral("AGA10")), remote);
    EXPECT_FALSE(QFile::exists(s.program.file(QStringLiteral("Tampon.dat"))));

    // A link at the copy's place, to another file or to nothing, is replaced, never written through.
    const QString received = QStringLiteral("Réception du fichier Tampon.dat terminé sans erreur.\n");
    const QString precious = s.program.write(QStringLiteral("ailleurs/Precieux"), "precious");
    QDir().mkpath(s.program.file(QStringLiteral("recu")));
    // recu/Tampon.dat is a link to an unrelated file that must survive the reception.
    ASSERT_TRUE(QFile::link(precious, s.program.file(QStringLiteral("recu/Tampon.dat"))));
    expectSuccess(s.run(QStringList{"tampon-recevoir", "--vers", s.program.file("recu"), "--oui"} + dossier), received);
    EXPECT_EQ(s.program.read(QStringLiteral("recu/Tampon.dat")), tampon);
    EXPECT_FALSE(QFileInfo(s.program.file(QStringLiteral("recu/Tampon.dat"))).isSymLink());
    EXPECT_EQ(s.program.read(QStringLiteral("ailleurs/Precieux")), "precious");
    // Without --effacer the archive stays on the server.
    EXPECT_EQ(s.remoteNames(QStringLiteral("AGA10")), remote);

    QDir().mkpath(s.program.file(QStringLiteral("recu2")));
    // A dangling link: the reception must not create its target.
    ASSERT_TRUE(QFile::link(s.program.file(QStringLiteral("ailleurs/Absent")),
                            s.program.file(QStringLiteral("recu2/Tampon.dat"))));
    expectSuccess(
        s.run(QStringList{"tampon-recevoir", "--vers", s.program.file("recu2"), "--effacer", "--oui"} + dossier),
        received);
    EXPECT_EQ(s.program.read(QStringLiteral("recu2/Tampon.dat")), tampon);
    EXPECT_FALSE(QFile::exists(s.program.file(QStringLiteral("ailleurs/Absent"))));
    // With --effacer the archive is removed from AGA10 after reception.
    EXPECT_EQ(s.remoteNames(QStringLiteral("AGA10")), QStringList());

    // The view reads the copy received into recu.
    const CliResult view = CliStation::runBare({QStringLiteral("tampon-voir"), s.program.file("recu/Tampon.dat")});
    EXPECT_EQ(view.exitCode, 0) << view.err.toStdString();
    const QStringList lines = view.out.split(u'\n');
    ASSERT_GE(lines.size(), 4);
    // lines[0] is the header and lines[1] to lines[3] the three records, so LOYER is lines[3];
    // amounts use a decimal comma.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Date        Libellé"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("15/03/2005  LOYER"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("250,00     613000"))) << lines[3].toStdString();
    // Totals: entries 100 + 50 = 150,00, outgoings 250,00, balance -100,00, flagged as negative.
    EXPECT_TRUE(view.out.endsWith(QStringLiteral("3 écritures dans le fichier Tampon.dat\n\n"
                                                 "Total Entrées : 150,00\nTotal Sorties : 250,00\n"
                                                 "Solde : -100,00  (Le solde est négatif)\n")))
        << view.out.toStdString();
}

// tampon-voir reads only a regular file that a Tampon file's size can be: nothing blocks
// and nothing grows without end.
TEST(CliTampon, ViewRefusesWhatCannotBeATamponFile)
{
    TempDir dir;
    ASSERT_TRUE(MakeFifo(dir.file(QStringLiteral("fifo.dat"))));
    const QString large = dir.write(QStringLiteral("large.dat"), sampleTampon());
    // One byte over the cap, which the message expresses as more than 32767 entries.
    std::filesystem::resize_file(QFile::encodeName(large).toStdString(), std::uintmax_t(kTamponFileCap + 1));
    const struct {
        const char* what;
        QString path;
        QString text;
    } cases[] = {
        {"FIFO", dir.file(QStringLiteral("fifo.dat")), QStringLiteral("Impossible de lire le fichier ")},
        {"endless device", QStringLiteral("/dev/zero"), QStringLiteral("Impossible de lire le fichier ")},
        {"more than 32767 entries", large, QStringLiteral("n'est pas un fichier Tampon : il dépasse 32767 écritures.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliResult r = CliStation::runBare({QStringLiteral("tampon-voir"), c.path});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, QString());
        EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
    }
    // The largest file a Tampon file can be is still shown.
    std::filesystem::resize_file(QFile::encodeName(large).toStdString(), std::uintmax_t(kTamponFileCap));
    const CliResult r = CliStation::runBare({QStringLiteral("tampon-voir"), large});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("32767 écritures dans le fichier Tampon.dat")))
        << r.out.right(300).toStdString();
}

TEST(CliFailures, EachFailureExitsWithOneAndTheDesignedText)
{
    struct Case {
        const char* what;
        QString kind;
        QString password;
        // prepare runs before the dossier snapshot; args receives the station so paths can be
        // built from it.
        std::function<void(const CliStation&)> prepare;
        std::function<QStringList(const CliStation&)> args;
        QStringList texts;
    };
    const auto nothing = [](const CliStation&) {};
    // A real backup that must succeed, for cases that need an archive already on the server.
    const auto backedUp = [](const CliStation& s) { ASSERT_EQ(s.run(backupArgs(s)).exitCode, 0); };
    const QString rw = QStringLiteral("rw");
    const Case cases[] = {
        {"no dossier in the folder",
         rw,
         {},
         [](const CliStation& s) { QFile::remove(s.program.file(QStringLiteral("compta/P00123/Dossier.dat"))); },
         backupArgs,
         {"Le Dossier Bilvaron 'P00123-DUPONT' est introuvable !"}},
        {"login refused", rw, QStringLiteral("wrong"), nothing, backupArgs, {"Connection au site impossible."}},
        {"read-only server", QStringLiteral("ro"), {}, nothing, backupArgs, {"Erreur pendant l'envoi du fichier."}},
        {"no server settings",
         rw,
         {},
         [](const CliStation& s) { QFile::remove(s.program.file(QStringLiteral("Sauvnet.cfg"))); },
         backupArgs,
         {"Fichier de configuration absent !"}},
        {"server settings that cannot be read",
         rw,
         {},
         [](const CliStation& s) {
             QFile::remove(s.program.file(QStringLiteral("Sauvnet.cfg")));
             // A directory in place of Sauvnet.cfg gives the not-a-regular-file message rather
             // than the missing-file one.
             QDir().mkdir(s.program.file(QStringLiteral("Sauvnet.cfg")));
         },
         backupArgs,
         {"Le fichier Sauvnet.cfg n'a pas pu être lu : ce n'est pas un fichier ordinaire."}},
        {"year not in the backup",
         rw,
         {},
         backedUp,
         [](const CliStation& s) {
             return restoreArgs(s, {"--type", "annee", "--annee", "2019"});
         },
         {"Aucune année 2019 à réceptionner !", "Erreur pendant la réception du fichier."}},
        {"backup of another dossier under this name",
         rw,
         {},
         [backedUp](const CliStation& s) {
             backedUp(s);
             const QString folder = s.fx.agaFolder(QStringLiteral("AGA28"));
             // The archive renamed to DURAND still holds DUPONT's dossier, so restoring as DURAND
             // must catch the title mismatch.
             QFile::rename(folder + "/P00123-DUPONT.zip", folder + "/P00123-DURAND.zip");
         },
         [](const CliStation& s) {
             return restoreArgs(s, {"--type", "complet"}, QStringLiteral("DURAND"));
         },
         {"L'intitulé du dossier reçu ne correspond pas à celui attendu !\n\nIntitulé : DUPONT"}},
        {"no Tampon archive",
         rw,
         {},
         nothing,
         [](const CliStation& s) {
             return QStringList{"tampon-recevoir", "--vers", s.program.path(), "--oui"} + dossierOnServer();
         },
         {"Aucun fichier Tampon.dat présent sur Internet !", "Aucun fichier Tampon.dat sur Internet."}},
        {"no Tampon file to send",
         rw,
         {},
         nothing,
         [](const CliStation& s) {
             return QStringList{"tampon-envoyer", "--fichier", s.program.file("absent.dat")} + dossierOnServer();
         },
         {"Le Fichier Tampon.dat est introuvable !"}},
        {"reception into a missing folder",
         rw,
         {},
         nothing,
         [](const CliStation& s) {
             return QStringList{"tampon-recevoir", "--vers", s.program.file("absent"), "--oui"} + dossierOnServer();
         },
         {"Dossier introuvable : "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliStation s(c.kind, c.password);
        c.prepare(s);
        // The snapshot is taken after prepare, so every failure must leave the dossier exactly as
        // it was.
        const QMap<QString, QByteArray> before = s.dossierFiles();
        const CliResult r = s.run(c.args(s));
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        EXPECT_EQ(r.out, QString());
        for (const QString& text : c.texts)
            EXPECT_TRUE(r.err.contains(text)) << r.err.toStdString();
        EXPECT_EQ(s.dossierFiles(), before);
    }
}

// A backup that fails on this computer says why on the console and in Sauvnet.log.
TEST(CliFailures, ALocalCauseIsSaidOnTheConsoleAndInTheLog)
{
    const CliStation s;
    // A directory named Temp.zip blocks the staging file on this computer.
    QDir().mkpath(s.program.file(QStringLiteral("Temp.zip")));
    const CliResult r = s.run(backupArgs(s));
    EXPECT_EQ(r.exitCode, 1);
    const QString cause = QStringLiteral("Le fichier Temp.zip n'a pas pu être écrit dans le dossier %1 : un dossier "
                                         "porte ce nom.")
                              .arg(s.program.path());
    EXPECT_TRUE(r.err.contains(QStringLiteral("n'a pas pu être créée"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(cause)) << r.err.toStdString();
    // The same cause is written to Sauvnet.log as well.
    EXPECT_TRUE(QString::fromUtf8(s.program.read(QStringLiteral("Sauvnet.log"))).contains(cause));
}

namespace {

// Every command that reaches the server, as a scheduler or a user would give it.
QList<QStringList> serverCommands(const CliStation& s)
{
    // Both Tampon.dat and the reception folder are in the program folder; the caller must write
    // Tampon.dat for tampon-envoyer to have a file.
    const QStringList fichier = {QStringLiteral("--fichier"), s.program.file(QStringLiteral("Tampon.dat"))};
    const QStringList vers = {QStringLiteral("--vers"), s.program.path(), QStringLiteral("--oui")};
    return {backupArgs(s),
            restoreArgs(s, {QStringLiteral("--type"), QStringLiteral("complet")}),
            QStringList{QStringLiteral("date")} + dossierOnServer(),
            QStringList{QStringLiteral("supprimer"), QStringLiteral("--oui")} + dossierOnServer(),
            QStringList{QStringLiteral("verifier")} + dossierOnServer(),
            {QStringLiteral("liste"), QStringLiteral("--aga"), QStringLiteral("AGA28")},
            QStringList{QStringLiteral("tampon-envoyer")} + fichier + dossierOnServer(),
            {QStringLiteral("tampon-liste"), QStringLiteral("--aga"), QStringLiteral("AGA28")},
            QStringList{QStringLiteral("tampon-recevoir")} + vers + dossierOnServer()};
}

} // namespace

// A damaged Sauvnet.cfg (cut, grown, random, or with a line break that would send a
// command of its own after the login) ends every command before any connection, saying
// which file and what to do; a cut archive key is never made up from missing bytes.
TEST(CliFailures, DamagedSettingsAreRefusedBeforeAnyConnection)
{
    const CliStation s;
    s.program.write(QStringLiteral("Tampon.dat"), sampleTampon());
    // A well-formed settings set from which the damaged variants are derived.
    const ServerSettings sound{s.fx.server, s.fx.user, s.fx.password, QStringLiteral("KEY")};
    ServerSettings forged = sound;
    // The CRLF would let an MKD travel after the password if the field were sent as is.
    forged.password += QStringLiteral("\r\nMKD BilvaronBAK/X");
    QList<DamagedServerSettings> damaged = DamagedServerSettingsFiles(sound);
    // The forged set encodes without error; the refusal must come when the file is read back.
    damaged.append({"line break in the password", *EncodeServerSettings(forged),
                    QStringLiteral("le champ « mot de passe » ne se déchiffre pas")});
    const QMap<QString, QByteArray> before = s.dossierFiles();
    for (const DamagedServerSettings& d : damaged) {
        // Each damaged file replaces Sauvnet.cfg, then all nine server commands are run against
        // it.
        s.program.write(QStringLiteral("Sauvnet.cfg"), d.bytes);
        for (const QStringList& args : serverCommands(s)) {
            SCOPED_TRACE(std::string(d.what) + ", " + args.first().toStdString());
            const CliResult r = s.run(args);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.out, QString());
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("Le fichier Sauvnet.cfg est endommagé : ") + d.reason))
                << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(s.program.file(QStringLiteral("Sauvnet.cfg")))) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("sauvnet-cfg write"))) << r.err.toStdString();
        }
    }
    // Across all cases no login ever reached the server, the injected MKD never ran, and nothing
    // was uploaded.
    EXPECT_EQ(s.fx.logins(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(s.fx.home + QStringLiteral("/BilvaronBAK/X")));
    EXPECT_TRUE(s.remoteNames(QStringLiteral("AGA28")).isEmpty());
    EXPECT_EQ(s.dossierFiles(), before);
}

// The folder's run holds its lock (a window, or a scheduled run): refused however the
// folder is reached; so is a folder where no lock can be set.
TEST(CliFailures, AProgramFolderInUseOrThatCannotBeLockedIsRefused)
{
    const CliStation s;
    // The lock held here stands for another run working in the same program folder.
    const ProgramLock running(s.program.path(), QStringLiteral("Sauvnet"));
    ASSERT_TRUE(running.taken());
    TempDir elsewhere;
    // A symbolic link to the same folder must hit the same lock.
    ASSERT_TRUE(QFile::link(s.program.path(), elsewhere.file(QStringLiteral("lien"))));
    const QString inUse = QStringLiteral("Programme BilvaronBAK déjà lancé !\n");
    const QString absent = elsewhere.file(QStringLiteral("absent"));
    const struct {
        const char* what;
        QString folder;
        QString text;
    } cases[] = {
        {"same folder", s.program.path(), inUse},
        {"through a symbolic link", elsewhere.file(QStringLiteral("lien")), inUse},
        {"no folder to lock", absent,
         QStringLiteral("Impossible de verrouiller le dossier du programme %1 : vérifiez qu'il existe et que vous "
                        "pouvez y écrire.\n")
             .arg(absent)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // --programme selects the folder to lock, so each case points at its own path.
        const CliResult r = CliStation::runBare(backupArgs(s) + QStringList{QStringLiteral("--programme"), c.folder});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.text);
        // A refused run uploads nothing.
        EXPECT_TRUE(s.remoteNames(QStringLiteral("AGA28")).isEmpty());
    }
}

TEST(CliUsage, TheBinaryExitsWithTwoOnUsageErrorsAndZeroOnHelp)
{
    struct Case {
        QStringList args;
        int exitCode;
        QString text; // in standard error for 2, in standard output for 0
    };
    // Missing command, restaurer without --oui and no terminal, and an extra argument exit 2;
    // --help exits 0, also after a command.
    const Case cases[] = {
        {{}, 2, "sauvnet-cli : commande manquante"},
        {{"restaurer", "--dossier", "d", "--numero", "P00123", "--intitule", "T"},
         2,
         "confirmation impossible sans terminal : ajoutez --oui"},
        {{"tampon-voir", "a", "b"}, 2, "argument inattendu : b"},
        {{"--help"}, 0, "Usage : sauvnet-cli COMMANDE [OPTIONS]"},
        {{"supprimer", "--help"}, 0, "Usage : sauvnet-cli supprimer --numero N --intitule T [--aga CODE] [--oui]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult r = CliStation::runBare(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // The text is looked for on standard output for help and on standard error for usage
        // errors.
        EXPECT_TRUE((c.exitCode == 0 ? r.out : r.err).contains(c.text)) << r.out.toStdString() << r.err.toStdString();
    }
}

// The run that deleted another association's backup, and its kin: each is a usage error
// told before the program folder is even locked, so no server hears of it.
TEST(CliUsage, ANameThatWouldLeaveItsFolderIsRefusedBeforeAnyConnection)
{
    const CliStation s;
    s.writeDossier(CliStation::sampleDossier());
    // Another association's archive that an escaping name could otherwise reach.
    s.putRemote(QStringLiteral("AGA10"), QStringLiteral("P00099-OTHER.zip"), 100);
    const QString escape = QStringLiteral("/../../AGA10/P00099-OTHER");
    // Expected refusal texts come from the same helper the checks use, one per field.
    const auto title = [](const QString& value) { return RemoteNameRefusalText(DossierField::Title, value); };
    const auto number = [](const QString& value) { return RemoteNameRefusalText(DossierField::Number, value); };
    const struct {
        QStringList args;
        QString error;
    } cases[] = {
        {{"supprimer", "--numero", "P00001", "--intitule", escape, "--aga", "AGA28", "--oui"}, title(escape)},
        {{"date", "--numero", "../AGA10/P00099", "--intitule", "OTHER"}, number("../AGA10/P00099")},
        {{"verifier", "--numero", "P00001", "--intitule", ".."}, title("..")},
        {QStringList{"sauvegarder"} + dossierArgs(s, "A\\B"), title("A\\B")},
        {restoreArgs(s, {}, "..\\..\\AGA10\\P00099-OTHER"), title("..\\..\\AGA10\\P00099-OTHER")},
        {{"tampon-envoyer", "--fichier", "Tampon.dat", "--numero", "~P00001", "--intitule", "X"}, number("~P00001")},
        {{"tampon-recevoir", "--numero", "P00001", "--intitule", "A\nB", "--vers", "d", "--oui"}, title("A\nB")},
        {{"planifier", "--dossier", "d", "--numero", "P00001", "--intitule", escape, "--heure", "23:30"},
         title(escape)},
        {{"date", "--numero", "P00001", "--intitule", "X", "--aga", "AGA10/.."}, "destinataire inconnu : AGA10/.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliResult r = s.run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.startsWith("sauvnet-cli : " + c.error)) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
    // No case reached a login, the other association's archive is still there, and AGA28 received
    // nothing.
    EXPECT_TRUE(s.fx.logins().isEmpty());
    EXPECT_EQ(s.remoteNames(QStringLiteral("AGA10")), QStringList{"P00099-OTHER.zip"});
    EXPECT_TRUE(s.remoteNames(QStringLiteral("AGA28")).isEmpty());
}

} // namespace sauvnet
