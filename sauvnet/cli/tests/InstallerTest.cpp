// sauvnet-cli installer: an office folder whose launchers run the programs on its files.
#include "cli/tests/OfficeStation.h"
#include "core/ServerSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <utility>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sauvnet {

namespace {

// Stats the path and keeps the permission bits together with the setuid, setgid and sticky bits
// (mask 07777), so a mode compares directly with values such as 0700. A failed stat records a
// non-fatal failure, and the zeroed struct then makes the result 0.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// Same stat pattern as modeOf, giving the owning group id. When stat fails, the zeroed struct
// makes it return 0.
gid_t groupOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_gid;
}

// The three launchers the installer writes into the office folder. Each test checks them by these
// names, and each launcher execs the program of the same name.
const QStringList kLaunchers = {QStringLiteral("Sauvnet"), QStringLiteral("Expedix"), QStringLiteral("sauvnet-cli")};

} // namespace

// Uses the default account of OfficeStation::install: the password and the key arrive on standard
// input, and the settings file must read back with exactly those four values.
TEST(Installer, MakesTheFolderRecordsItAndItsLaunchersWorkThere)
{
    const OfficeStation s;
    const CliResult r = s.install(s.office());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The folder path holds an apostrophe, accented letters, spaces and a "%". The report must
    // echo it unchanged, followed by a line end.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Dossier du programme prêt : ") + s.office() + u'\n'))
        << r.out.toStdString();

    EXPECT_EQ(modeOf(s.office()), 0700u);
    const QString cfg = s.office() + QStringLiteral("/Sauvnet.cfg");
    EXPECT_EQ(modeOf(cfg), 0600u);
    const ServerSettingsRead read = LoadServerSettings(cfg);
    ASSERT_EQ(read.status, ServerSettingsRead::Status::Read);
    const ServerSettings& settings = read.settings;
    EXPECT_EQ(QStringList({settings.server, settings.user, settings.password, settings.zipKey}),
              QStringList({"ftp.example.org:2121", "compta", "s3cret", "KEY"}));
    // The installer records the folder path, ending in a line end, in sauvnet/programme under
    // XDG_CONFIG_HOME, which the station points into its temporary root.
    EXPECT_EQ(ReadText(s.config() + QStringLiteral("/sauvnet/programme")), s.office() + u'\n');

    // The directory holding the built sauvnet-cli. Each launcher must end by exec'ing the program
    // of its own name from there, single-quoted, with "$@" so the arguments pass through
    // unchanged.
    const QString systemDir = QFileInfo(QStringLiteral(SAUVNET_CLI_PATH)).absolutePath();
    for (const QString& name : kLaunchers) {
        const QString launcher = s.office() + u'/' + name;
        EXPECT_EQ(modeOf(launcher), 0755u) << name.toStdString();
        EXPECT_TRUE(ReadText(launcher).endsWith(QStringLiteral("exec '%1/%2' \"$@\"\n").arg(systemDir, name)))
            << ReadText(launcher).toStdString();
    }
    // Run through its launcher, the program reads its settings in the office folder.
    s.root.write(QStringLiteral("Bureau d'Été 100%/Bilvaron/Sauvnet.ini"),
                 "[Serveur]\r\nEmpreinte=sha256//BUREAU\r\nEmpreinteServeur=h:21\r\n");
    // runProgram passes the station's environment, whose PATH holds only the tools folder, and
    // gives no standard input.
    const CliResult shown = s.runProgram(s.office() + QStringLiteral("/sauvnet-cli"), {QStringLiteral("empreinte")});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains(QStringLiteral("Empreinte=sha256//BUREAU"))) << shown.out.toStdString();
}

// Every case gets a fresh station whose folder already holds a Sauvnet.ini and a 3-byte
// Sauvnet.cfg. The ini must come through byte for byte in every case. The cfg is rewritten only
// with --remplacer and a known group, so in the unknown-group case the group is checked before
// anything is written.
TEST(Installer, KeepsWhatTheFolderHolds)
{
    const QByteArray ini = "[General]\r\nDossierFTP=AGA28\r\n";
    const struct {
        const char* name;
        QStringList more;
        int exitCode;
        const char* said;
        bool settingsReplaced;
    } cases[] = {
        {"settings already there", {}, 1, "contient déjà un fichier Sauvnet.cfg : ajoutez --remplacer", false},
        {"replaced when asked", {QStringLiteral("--remplacer")}, 0, "Dossier du programme prêt", true},
        {"unknown group",
         {QStringLiteral("--remplacer"), QStringLiteral("--groupe"), QStringLiteral("sauvnet-nul-groupe")},
         1,
         "Groupe inconnu",
         false},
    };
    for (const auto& c : cases) {
        const OfficeStation s;
        s.root.write(QStringLiteral("Bureau d'Été 100%/Bilvaron/Sauvnet.ini"), ini);
        s.root.write(QStringLiteral("Bureau d'Été 100%/Bilvaron/Sauvnet.cfg"), "old");
        const CliResult r = s.install(s.office(), c.more);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        // Out and err are searched together because the success report goes to standard output and
        // the refusals go to standard error.
        EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.said))) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(s.root.read(QStringLiteral("Bureau d'Été 100%/Bilvaron/Sauvnet.ini")), ini) << c.name;
        // A size equal to kServerSettingsSize tells a freshly written settings file apart from the
        // 3-byte "old" content.
        EXPECT_EQ(s.root.read(QStringLiteral("Bureau d'Été 100%/Bilvaron/Sauvnet.cfg")).size() == kServerSettingsSize,
                  c.settingsReplaced)
            << c.name;
    }
}

// A copy of the binary sits in its own folder, and installing into that folder must exit 1 and
// leave the copy byte-identical, so no launcher named sauvnet-cli has overwritten it. The folder
// is given with a trailing slash, so the refusal must also hold for that spelling of the path.
TEST(Installer, RefusesTheProgramsOwnFolder)
{
    const OfficeStation s;
    const QString copy = s.root.file(QStringLiteral("systeme/sauvnet-cli"));
    QDir().mkpath(QFileInfo(copy).absolutePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(SAUVNET_CLI_PATH), copy));
    const QByteArray before = s.root.read(QStringLiteral("systeme/sauvnet-cli"));
    // All four values are given on the command line, so no standard input is needed.
    const CliResult r = s.runProgram(copy, {QStringLiteral("installer"), QFileInfo(copy).absolutePath() + u'/',
                                            QStringLiteral("--server"), QStringLiteral("h"), QStringLiteral("--user"),
                                            QStringLiteral("u"), QStringLiteral("--password"), QStringLiteral("p"),
                                            QStringLiteral("--zipkey"), QStringLiteral("k")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("celui des programmes"))) << r.err.toStdString();
    EXPECT_EQ(s.root.read(QStringLiteral("systeme/sauvnet-cli")), before);
}

// The effective group is a group the user already belongs to, so changing a file's group to it
// needs no special rights. The existing Sauvnet.ini starts as owner-only, which shows the
// installer also widens files that were already in the folder.
TEST(Installer, SharesTheFolderWithTheOfficeGroup)
{
    const struct group* own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    const OfficeStation s;
    s.root.write(QStringLiteral("Bureau d'Été 100%/Bilvaron/Sauvnet.ini"), "[General]\r\n");
    QFile::setPermissions(s.office() + QStringLiteral("/Sauvnet.ini"), QFile::ReadOwner | QFile::WriteOwner);
    const CliResult r = s.install(s.office(), {QStringLiteral("--groupe"), QString::fromLocal8Bit(own->gr_name)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The folder must carry the setgid bit and 0770, so files created in it later inherit the
    // group.
    EXPECT_EQ(modeOf(s.office()), mode_t(S_ISGID | 0770));
    EXPECT_EQ(groupOf(s.office()), own->gr_gid);
    for (const QString& name : kLaunchers + QStringList{QStringLiteral("Sauvnet.cfg"), QStringLiteral("Sauvnet.ini")}) {
        const QString path = s.office() + u'/' + name;
        EXPECT_EQ(modeOf(path) & 0660u, 0660u) << name.toStdString();
        // Others get r-x on the launchers and nothing on the Sauvnet.* files. For example, a
        // launcher at 0775 gives 0775 & 07 = 05, while Sauvnet.cfg at 0660 gives 0.
        EXPECT_EQ(modeOf(path) & 0007u, name.startsWith(QLatin1String("Sauvnet.")) ? 0u : 05u) << name.toStdString();
        EXPECT_EQ(groupOf(path), own->gr_gid) << name.toStdString();
    }
    // A umask of 007 in the Sauvnet launcher means files the program creates keep their group bits
    // and get none for others.
    EXPECT_TRUE(ReadText(s.office() + QStringLiteral("/Sauvnet")).contains(QStringLiteral("\numask 007\n")));
}

// The secrets stay off the command line: "-" reads them from standard input, the
// password's line first; given as they are they still work, with a warning.
TEST(Installer, ReadsThePasswordAndTheKeyFromStandardInput)
{
    // The warning is filled in with each option name in turn. It must appear only for a secret
    // typed on the command line.
    const QString warning = QStringLiteral("attention : la valeur de %1 donnée sur la ligne de commande est visible");
    const struct {
        const char* name;
        QStringList secrets;
        QByteArray input;
        int exitCode;
        // On a failing case, the first entry is text that must appear on standard error instead of
        // a stored value.
        QStringList stored; // password and key; or the error said
        QStringList warned;
    } cases[] = {
        {"both read", {"--password", "-", "--zipkey", "-"}, "s3cret\nKEY\n", 0, {"s3cret", "KEY"}, {}},
        {"Windows line ends", {"--password", "-", "--zipkey", "-"}, "s3cret\r\nKEY\r\n", 0, {"s3cret", "KEY"}, {}},
        {"password given", {"--password", "s3cret", "--zipkey", "-"}, "KEY\n", 0, {"s3cret", "KEY"}, {"--password"}},
        {"input ends early",
         {"--password", "-", "--zipkey", "-"},
         "s3cret\n",
         2,
         {"valeur de --zipkey absente de l'entrée standard"},
         {}},
        {"left out without terminal", {}, "", 2, {"option manquante : --password"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OfficeStation s;
        const CliResult r = s.run(QStringList{QStringLiteral("installer"), s.office(), QStringLiteral("--server"),
                                              QStringLiteral("h"), QStringLiteral("--user"), QStringLiteral("u")}
                                      + c.secrets,
                                  c.input);
        // With no options and empty input, the last case must end at once with exit 2 and name the
        // missing --password.
        ASSERT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        for (const char* option : {"--password", "--zipkey"})
            EXPECT_EQ(r.err.contains(warning.arg(QLatin1String(option))), c.warned.contains(QLatin1String(option)))
                << option << r.err.toStdString();
        // A failed run must leave no office folder, so every value is read and checked before
        // anything is created.
        if (c.exitCode != 0) {
            EXPECT_TRUE(r.err.contains(c.stored.first())) << r.err.toStdString();
            EXPECT_FALSE(QFileInfo::exists(s.office()));
            continue;
        }
        const ServerSettingsRead read = LoadServerSettings(s.office() + QStringLiteral("/Sauvnet.cfg"));
        ASSERT_EQ(read.status, ServerSettingsRead::Status::Read);
        // In the Windows case the CR before each LF must be gone from the stored values.
        EXPECT_EQ(QStringList({read.settings.password, read.settings.zipKey}), c.stored);
    }
}

// Each value that would end the FTP command carrying it; NUL cannot travel in an argument,
// so it comes through standard input.
TEST(Installer, RefusesLineBreaksInEveryValue)
{
    const OfficeStation s;
    const QList<std::pair<QString, QString>> good = {{QStringLiteral("--server"), QStringLiteral("h")},
                                                     {QStringLiteral("--user"), QStringLiteral("u")},
                                                     {QStringLiteral("--password"), QStringLiteral("-")},
                                                     {QStringLiteral("--zipkey"), QStringLiteral("-")}};
    struct Case {
        QString option;
        QString value;
        QByteArray input;
    };
    QList<Case> cases;
    // Builds eight cases: each of the four options gets "a\rMKD X" and then "a\nMKD X", each
    // followed by an FTP command.
    for (const auto& [option, value] : good)
        for (const QString& breaking : {QStringLiteral("\r"), QStringLiteral("\n")})
            cases.append({option, QStringLiteral("a") + breaking + QStringLiteral("MKD X"), "s3cret\nKEY\n"});
    // The explicit length of 12 keeps the embedded NUL in the data, since the char* constructor
    // alone would stop at it.
    cases.append({QStringLiteral("--password"), QStringLiteral("-"), QByteArray("s3\0cret\nKEY\n", 12)});
    cases.append({QStringLiteral("--zipkey"), QStringLiteral("-"), QByteArray("s3cret\nK\0EY\n", 12)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.toStdString() + " " + c.value.toStdString());
        QStringList args = {QStringLiteral("installer"), s.office()};
        // Every option gets its valid value except the one the case is testing, so the only
        // possible refusal is the one expected.
        for (const auto& [option, value] : good)
            args << option << (option == c.option ? c.value : value);
        const CliResult r = s.run(args, c.input);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(
            QStringLiteral("la valeur de %1 contient un retour chariot, un saut de ligne ou un caractère nul")
                .arg(c.option)))
            << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(s.office()));
    }
}

// One station serves all cases, since none of them may create the office folder. That is checked
// once, after the loop.
TEST(Installer, UsageErrors)
{
    const OfficeStation s;
    const struct {
        QStringList args;
        const char* said;
    } cases[] = {
        {{QStringLiteral("installer"), QStringLiteral("--server"), QStringLiteral("h"), QStringLiteral("--user"),
          QStringLiteral("u"), QStringLiteral("--password"), QStringLiteral("p"), QStringLiteral("--zipkey"),
          QStringLiteral("k")},
         "DOSSIER manquant"},
        {{QStringLiteral("installer"), s.office(), QStringLiteral("--server"), QStringLiteral("h")},
         "option manquante : --user"},
        {{QStringLiteral("installer"), s.office(), QStringLiteral("--server"), QStringLiteral("h"),
          QStringLiteral("--user"), QStringLiteral("u"), QStringLiteral("--password"), QString(31, u'p'),
          QStringLiteral("--zipkey"), QStringLiteral("k")},
         "valeur de --password trop longue"},
    };
    for (const auto& c : cases) {
        const CliResult r = s.run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.said;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(s.office()));
}

} // namespace sauvnet
