// sauvnet-cfg: writes and shows the enciphered server settings file Sauvnet.cfg.
#include "core/AppMode.h"
#include "core/CoreDumps.h"
#include "core/SecretInput.h"
#include "core/ServerSettingsFile.h"
#include "core/TlsSettings.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

namespace sauvnet {

namespace {

// These values match the exit codes listed at the end of kCommandsHelp; success returns 0.
constexpr int kUsageError = 2;
constexpr int kFailure = 1;

// Written to stderr after every usage problem, and to stdout for --help.
const char kUsage[] = "Usage :\n"
                      "  sauvnet-cfg write FICHIER --server HOTE --user UTILISATEUR [--password -] [--zipkey -]\n"
                      "  sauvnet-cfg show FICHIER\n"
                      "  sauvnet-cfg empreinte FICHIER.ini [--oublier]\n";

// --help adds what each command does; the manual page is made from it.
const char kCommandsHelp[] =
    "\nCommandes :\n"
    "  write            écrit le fichier chiffré des réglages du serveur (Sauvnet.cfg, 256 octets) : serveur "
    "(HOTE ou HOTE:PORT), utilisateur, mot de passe et clé des archives, 30 caractères Windows-1252 au plus "
    "chacun ; avec « - », le mot de passe et la clé sont lus sur l'entrée standard, une ligne chacun, le mot de "
    "passe d'abord ; sans l'option, ils sont demandés au terminal sans écho ; donnés sur la ligne de commande "
    "(--password MOT_DE_PASSE), les autres utilisateurs du poste peuvent les voir\n"
    "  show             affiche les réglages d'un fichier Sauvnet.cfg, ou en quoi il est endommagé\n"
    "  empreinte        affiche le réglage TLS d'un Sauvnet.ini et l'empreinte du certificat enregistrée à la "
    "première connexion ; --oublier l'oublie, la prochaine connexion enregistrera celle du serveur\n"
    "\nCode de sortie : 0 réussite, 1 échec de l'opération, 2 erreur d'utilisation.\n";

// Converts to the local 8-bit encoding so the French accented messages come out in the terminal's
// encoding; no newline is added, callers append it.
void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Returns the exit code so callers can write "return usage(...)".
int usage(const QString& problem)
{
    print(stderr, problem + u'\n');
    std::fputs(kUsage, stderr);
    return kUsageError;
}

int fail(const QString& message)
{
    print(stderr, QStringLiteral("sauvnet-cfg : ") + message + u'\n');
    return kFailure;
}

// The missing-option check walks this array in order, so when both are absent --server is reported
// before --user.
constexpr std::array<const char*, 4> kOptions = {"--server", "--user", "--password", "--zipkey"};
// Read from standard input or the terminal when left out.
constexpr std::array<const char*, 2> kSecretOptions = {"--password", "--zipkey"};

// Options after FILE, each given once with a value; nullopt (and a message) otherwise.
std::optional<std::map<QString, QString>> parseOptions(const QStringList& args, QString& problem)
{
    std::map<QString, QString> values;
    // Arguments are read as name/value pairs, so a value that looks like an option is still taken
    // as a value: "--server --user" sets the server to "--user", then the check below reports
    // "option manquante : --user".
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& name = args[i];
        // An unknown name and a second occurrence of a known one both stop parsing.
        if (!std::count(kOptions.begin(), kOptions.end(), name) || values.count(name)) {
            problem = QStringLiteral("option inconnue ou répétée : %1").arg(name);
            return std::nullopt;
        }
        // An odd count leaves the last name without a value.
        if (i + 1 >= args.size()) {
            problem = QStringLiteral("valeur manquante après %1").arg(name);
            return std::nullopt;
        }
        values[name] = args[i + 1];
    }
    // Only --server and --user are required; the secret options may be absent and are then
    // supplied by ReadSecrets.
    for (const char* name : kOptions)
        if (!values.count(QLatin1String(name))
            && !std::count(kSecretOptions.begin(), kSecretOptions.end(), std::string_view(name))) {
            problem = QStringLiteral("option manquante : %1").arg(QLatin1String(name));
            return std::nullopt;
        }
    return values;
}

// Keeps an absent option distinct from a given value, which ReadSecrets needs: per the help, "-"
// reads standard input and absence prompts at the terminal.
std::optional<QString> optionValue(const std::map<QString, QString>& values, const QString& name)
{
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : std::optional(it->second);
}

int writeFile(const QString& path, const QStringList& optionArgs)
{
    QString problem;
    const auto values = parseOptions(optionArgs, problem);
    if (!values)
        return usage(problem);
    // at() cannot throw here because parseOptions returned values only when both --server and
    // --user were present; the password and key start empty for ReadSecrets to fill.
    ServerSettings settings{values->at(QStringLiteral("--server")), values->at(QStringLiteral("--user")), {}, {}};
    // Warnings are printed with the program prefix and do not stop the command; a non-empty
    // returned problem is treated as a usage error, exit code 2.
    const QString secretsProblem = ReadSecrets(
        settings, optionValue(*values, QStringLiteral("--password")), optionValue(*values, QStringLiteral("--zipkey")),
        [](const QString& warning) { print(stderr, QStringLiteral("sauvnet-cfg : ") + warning + u'\n'); });
    if (!secretsProblem.isEmpty())
        return usage(secretsProblem);
    // Settings are checked before anything is written, so a rejected value leaves any existing
    // file untouched and exits with 1.
    if (const QString p = ServerSettingsProblem(settings); !p.isEmpty())
        return fail(p + QStringLiteral(" ; aucun fichier écrit."));
    if (!WriteServerSettings(path, settings))
        return fail(QStringLiteral("impossible d'écrire %1.").arg(path));
    return 0;
}

int showFile(const QString& path)
{
    // Every status other than Read exits with 1; Damaged passes on the reader's own description of
    // the damage.
    const ServerSettingsRead read = LoadServerSettings(path);
    switch (read.status) {
    case ServerSettingsRead::Status::Absent: return fail(QStringLiteral("fichier introuvable : %1").arg(path));
    case ServerSettingsRead::Status::Unreadable: return fail(QStringLiteral("lecture impossible : %1").arg(path));
    case ServerSettingsRead::Status::Damaged: return fail(read.damage);
    case ServerSettingsRead::Status::Read: break;
    }
    const ServerSettings& s = read.settings;
    print(stdout, QStringLiteral("FtpServer=%1\nFtpUser=%2\nFtpPassword=%3\nZipKey=%4\n")
                      .arg(s.server, s.user, s.password, s.zipKey));
    return 0;
}

// The connection's security settings of a Sauvnet.ini; --oublier forgets the key trusted
// on first use, so that the next connection records the server's new one.
int trustedKey(const QStringList& args)
{
    // args always has at least one element, because main calls this only when "empreinte" is
    // followed by a file.
    const QString& path = args[0];
    // Accepts only the file alone or the file followed by --oublier; "x.ini --y" or three
    // arguments are usage errors.
    if (args.size() > 2 || (args.size() == 2 && args[1] != u"--oublier"))
        return usage(QStringLiteral("seule l'option --oublier est admise après le fichier"));
    if (args.size() == 2) {
        if (!ForgetTrustedKey(path))
            return fail(QStringLiteral("impossible d'écrire %1.").arg(path));
        print(stdout, kKeyForgottenText + u'\n');
        return 0;
    }
    // This path has no failure case: whatever LoadTlsSettings returns is printed and the exit code
    // is 0.
    print(stdout, TlsSettingsText(LoadTlsSettings(path)));
    return 0;
}

} // namespace

} // namespace sauvnet

using namespace sauvnet;

int main(int argc, char** argv)
{
    // Runs first, so it is in effect before any secret is read.
    DisableCoreDumps();
    // Handled before the QCoreApplication is built.
    if (PrintVersionIfAsked(argc, argv, "sauvnet-cfg"))
        return 0;
    const QCoreApplication app(argc, argv);
    // mid(1) drops the program name, so args[0] is the command.
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    // --help counts only when alone; "--help x" falls through to the usage error below.
    if (command == u"--help" && args.size() == 1) {
        std::fputs(kUsage, stdout);
        std::fputs(kCommandsHelp, stdout);
        return 0;
    }
    // Each command checks its own argument count: write needs a file, show exactly a file,
    // empreinte a file and at most one option, checked in trustedKey.
    if (command == u"write" && args.size() >= 2)
        return writeFile(args[1], args.mid(2));
    if (command == u"show" && args.size() == 2)
        return showFile(args[1]);
    if (command == u"empreinte" && args.size() >= 2)
        return trustedKey(args.mid(1));
    // No arguments gives "commande manquante"; anything else unmatched gives the generic message,
    // both with exit code 2.
    return usage(args.isEmpty() ? QStringLiteral("commande manquante")
                                : QStringLiteral("commande ou arguments incorrects"));
}
