/*
 * Defines the command-line grammar of sauvnet-cli and parses against it. Every command is a
 * CommandDef listing OptionDefs, each with a name, a value name (empty for a flag), a required
 * bit, help text and an optional check. ParseCommandLine finds the command by its first word and
 * reads the remaining words into a ParsedCommand. It then runs the per-option checks and finally
 * the command's own check, stopping at the first error. The same definitions produce the general
 * and per-command help texts.
 */
#include "cli/CliSyntax.h"

#include "cli/CommandChecks.h"
#include "cli/ScheduleTime.h"
#include "cli/ScheduledJob.h"
#include "core/AgaCodes.h"
#include "core/RateCap.h"
#include "core/RemoteNameRules.h"
#include "core/SecretInput.h"

#include <QRegularExpression>

namespace sauvnet {

namespace {

// Like every check here, this returns a refusal message, where an empty string means the value is
// accepted.
QString checkAga(const QString& value)
{
    if (AgaCodeOf(value))
        return {};
    return QStringLiteral("destinataire inconnu : %1 (HorsAGA ou AGA suivi de deux chiffres)").arg(value);
}

// The number and the title become a remote file name; --aga's own rule is stricter.
QString checkNumber(const QString& value)
{
    return IsRemoteNamePart(value) ? QString() : RemoteNameRefusalText(DossierField::Number, value);
}

QString checkTitle(const QString& value)
{
    return IsRemoteNamePart(value) ? QString() : RemoteNameRefusalText(DossierField::Title, value);
}

QString checkType(const QString& value)
{
    static const QStringList types = {QStringLiteral("complet"), QStringLiteral("annee-annexes"),
                                      QStringLiteral("annee"), QStringLiteral("annexes")};
    if (types.contains(value))
        return {};
    return QStringLiteral("type de transfert inconnu : %1 (%2)").arg(value, types.join(QStringLiteral(", ")));
}

QString checkYear(const QString& value)
{
    // Matches exactly four ASCII digits, anchored at both ends, so any value from 0000 to 9999
    // passes.
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    if (year.match(value).hasMatch())
        return {};
    return QStringLiteral("année comptable invalide : %1 (quatre chiffres)").arg(value);
}

QString checkHour(const QString& value)
{
    // The hour is checked on its own by giving ParseScheduleTime an empty day.
    if (ParseScheduleTime(value, QString()))
        return {};
    return QStringLiteral("heure invalide : %1 (HH:MM, de 00:00 à 23:59)").arg(value);
}

QString checkDay(const QString& value)
{
    // The day is checked by pairing it with a fixed hour, so only the day can make the parse fail.
    if (ParseScheduleTime(QStringLiteral("0:00"), value))
        return {};
    return QStringLiteral("jour inconnu : %1 (lundi, mardi, ... dimanche)").arg(value);
}

QString checkScheduleName(const QString& value)
{
    if (IsScheduleName(value))
        return {};
    return QStringLiteral("nom de planification invalide : %1 (voir sauvnet-cli planifier --liste)").arg(value);
}

QString checkManager(const QString& value)
{
    // The match is exact and case-sensitive, so "Cron" is refused.
    if (value == QLatin1String("systemd") || value == QLatin1String("cron"))
        return {};
    return QStringLiteral("gestionnaire inconnu : %1 (systemd ou cron)").arg(value);
}

OptionDef programme()
{
    return {QStringLiteral("programme"), QStringLiteral("DIR"), false,
            QStringLiteral(
                "dossier du programme (Sauvnet.cfg, Sauvnet.ini) ; par défaut celui de sauvnet-cli ou de son lanceur")};
}

OptionDef aga()
{
    return {QStringLiteral("aga"), QStringLiteral("CODE"), false,
            QStringLiteral("destinataire : HorsAGA ou un code AGA ; par défaut celui de Sauvnet.ini"), checkAga};
}

OptionDef dossier(bool required, const QString& help)
{
    return {QStringLiteral("dossier"), QStringLiteral("DIR"), required, help};
}

// The defaults make the number required. planifier passes false to make it optional there.
OptionDef numero(bool required = true, const QString& help = QStringLiteral("numéro du dossier, par exemple P00123"))
{
    return {QStringLiteral("numero"), QStringLiteral("N"), required, help, checkNumber};
}

OptionDef intitule(bool required = true)
{
    return {QStringLiteral("intitule"), QStringLiteral("T"), required, QStringLiteral("intitulé du dossier"),
            checkTitle};
}

OptionDef verbose()
{
    return {QStringLiteral("verbose"), QString(), false,
            QStringLiteral("affiche aussi sur la sortie d'erreur les étapes et le dialogue avec le serveur (mot de "
                           "passe masqué), écrits de toute façon dans Sauvnet.log")};
}

OptionDef debitMax()
{
    return {QStringLiteral("debit-max"), QStringLiteral("KO"), false,
            QStringLiteral("débit que les transferts peuvent prendre, en Ko/s (0 : sans limite) ; par défaut DebitMax "
                           "de Sauvnet.ini"),
            RateCapRefusal};
}

// This is a flag: its empty value name makes takeOption refuse "--oui=..." and makes checkValues
// skip value checks.
OptionDef oui()
{
    return {QStringLiteral("oui"), QString(), false, QStringLiteral("confirme d'avance (obligatoire sans terminal)")};
}

// Options built this way carry no check, so only the presence and non-empty rules of checkValues
// apply.
OptionDef required(const char* name, const char* valueName, const QString& help)
{
    return {QLatin1String(name), QLatin1String(valueName), true, help};
}

// "-" reads the value from standard input (the password's line first); left out, it is
// asked on the terminal. Given as it is, it stays visible to every user (ps).
OptionDef secret(const char* name, const QString& what)
{
    // kFromStandardInput becomes the value name shown in the synopsis and option help. %1 in the
    // help text is filled with the option's own name.
    return {QLatin1String(name), kFromStandardInput, false,
            what
                + QStringLiteral(" ; « - » : la valeur est lue sur l'entrée standard, une ligne (celle du mot de passe "
                                 "en premier) ; sans l'option, elle est demandée au terminal sans écho ; une valeur "
                                 "donnée ici (--%1 VALEUR) reste admise mais les autres utilisateurs du poste la "
                                 "voient")
                      .arg(QLatin1String(name))};
}

// Takes the DOSSIER argument, and CheckInstallOptions runs only after every option has passed its
// own check.
CommandDef installer()
{
    return {QStringLiteral("installer"),
            QStringLiteral("crée le dossier du programme de l'utilisateur, ou du groupe d'un bureau : Sauvnet.cfg et "
                           "les lanceurs Sauvnet, Expedix et sauvnet-cli, qui y gardent leurs réglages et fichiers de "
                           "travail ; les commandes sauvnet, expedix et sauvnet-cli l'utilisent ensuite"),
            {required("server", "HOTE", QStringLiteral("serveur FTP : nom, ou nom:port")),
             required("user", "U", QStringLiteral("identifiant FTP")),
             secret("password", QStringLiteral("mot de passe FTP, écrit chiffré dans Sauvnet.cfg")),
             secret("zipkey", QStringLiteral("clé des archives")),
             {QStringLiteral("groupe"), QStringLiteral("GROUPE"), false,
              QStringLiteral("groupe du bureau : il peut écrire dans le dossier, les autres utilisateurs n'y entrent "
                             "pas")},
             {QStringLiteral("remplacer"), QString(), false,
              QStringLiteral("réécrit le Sauvnet.cfg déjà présent (Sauvnet.ini est gardé)")}},
            QStringLiteral("DOSSIER"),
            CheckInstallOptions};
}

// Every option is optional here and no argument is taken. Which options go together, such as
// --liste, --retirer or a schedule, is left to CheckScheduleOptions.
CommandDef planifier()
{
    return {
        QStringLiteral("planifier"),
        QStringLiteral("planifie la sauvegarde (ou la vérification) d'un dossier chaque jour ou chaque semaine, "
                       "même sans session ouverte, par un minuteur systemd de l'utilisateur ou une ligne de sa "
                       "crontab ; un échec est écrit dans Sauvnet.log et rend un code de sortie non nul"),
        {{QStringLiteral("dossier"), QStringLiteral("DIR"), false,
          QStringLiteral("dossier Bilvaron à sauvegarder (sauf avec --verifier)")},
         numero(false, QStringLiteral("numéro du dossier")),
         intitule(false),
         aga(),
         {QStringLiteral("heure"), QStringLiteral("HH:MM"), false, QStringLiteral("heure du lancement"), checkHour},
         {QStringLiteral("jour"), QStringLiteral("JOUR"), false,
          QStringLiteral("une fois par semaine, ce jour-là (lundi ... dimanche) ; par défaut chaque jour"), checkDay},
         {QStringLiteral("verifier"), QString(), false,
          QStringLiteral("planifie la commande verifier au lieu de sauvegarder")},
         {QStringLiteral("liste"), QString(), false,
          QStringLiteral("affiche les planifications : nom, gestionnaire, "
                         "moment, séparés par des tabulations")},
         {QStringLiteral("retirer"), QStringLiteral("NOM"), false,
          QStringLiteral("retire la planification NOM (voir --liste)"), checkScheduleName},
         {QStringLiteral("avec"), QStringLiteral("GESTIONNAIRE"), false,
          QStringLiteral("systemd ou cron ; par défaut systemd quand l'instance de l'utilisateur tourne, sinon "
                         "cron"),
          checkManager},
         programme()},
        {},
        CheckScheduleOptions};
}

// Help texts for --dossier shared by several commands, one for the dossier itself and one for
// listing.
const QString kDossierFolder = QStringLiteral("dossier Bilvaron (celui qui contient Dossier.dat)");
const QString kListFolder =
    QStringLiteral("un dossier Bilvaron du poste : les dossiers locaux comparés sont ceux qui l'entourent");

// The order here is the order of the general help. tampon-voir declares no options and takes a
// FICHIER argument.
QList<CommandDef> buildCommands()
{
    return {
        {QStringLiteral("sauvegarder"),
         QStringLiteral("écrit Intitule.dat dans le dossier puis envoie sa sauvegarde sur Internet"),
         {dossier(true, kDossierFolder), numero(), intitule(), aga(), debitMax(), programme(), verbose()}},
        {QStringLiteral("restaurer"),
         QStringLiteral("reçoit la sauvegarde Internet du dossier et l'extrait dans le dossier"),
         {dossier(true, kDossierFolder),
          numero(),
          intitule(),
          aga(),
          {QStringLiteral("type"), QStringLiteral("TYPE"), false,
           QStringLiteral("complet, annee-annexes (par défaut), annee ou annexes"), checkType},
          {QStringLiteral("annee"), QStringLiteral("AAAA"), false,
           QStringLiteral("année comptable ; par défaut l'année en cours"), checkYear},
          oui(),
          debitMax(),
          programme(),
          verbose()}},
        {QStringLiteral("date"),
         QStringLiteral("affiche la date de la sauvegarde Internet du dossier"),
         {numero(), intitule(), aga(), programme(), verbose()}},
        {QStringLiteral("supprimer"),
         QStringLiteral("supprime la sauvegarde Internet du dossier"),
         {numero(), intitule(), aga(), oui(), programme(), verbose()}},
        {QStringLiteral("verifier"),
         QStringLiteral("reçoit la sauvegarde Internet du dossier dans un fichier de travail et la lit comme une "
                        "restauration le ferait (mot de passe, contrôle de chaque fichier, intitulé), sans toucher "
                        "au dossier ; code de sortie 0 seulement si elle peut être restaurée"),
         {numero(), intitule(), aga(), debitMax(), programme(), verbose()}},
        {QStringLiteral("liste"),
         QStringLiteral("liste les sauvegardes du destinataire, une par ligne, colonnes séparées par des "
                        "tabulations"),
         {aga(), dossier(false, kListFolder), programme(), verbose()}},
        {QStringLiteral("tampon-envoyer"),
         QStringLiteral("envoie un fichier Tampon.dat au destinataire"),
         {{QStringLiteral("fichier"), QStringLiteral("CHEMIN"), true,
           QStringLiteral("le fichier Tampon.dat à envoyer")},
          numero(),
          intitule(),
          aga(),
          debitMax(),
          programme(),
          verbose()}},
        {QStringLiteral("tampon-liste"),
         QStringLiteral("liste les fichiers Tampon en attente chez le destinataire, une ligne par fichier"),
         {aga(), dossier(false, kListFolder), programme(), verbose()}},
        {QStringLiteral("tampon-recevoir"),
         QStringLiteral("reçoit le fichier Tampon.dat du dossier et le copie dans DIR"),
         {numero(),
          intitule(),
          aga(),
          {QStringLiteral("vers"), QStringLiteral("DIR"), true, QStringLiteral("dossier où copier Tampon.dat")},
          {QStringLiteral("effacer"), QString(), false,
           QStringLiteral("efface ensuite le fichier sur Internet, seulement si la copie a réussi")},
          oui(),
          debitMax(),
          programme(),
          verbose()}},
        {QStringLiteral("empreinte"),
         QStringLiteral("affiche le réglage TLS de Sauvnet.ini et l'empreinte du certificat enregistrée à la "
                        "première connexion"),
         {{QStringLiteral("oublier"), QString(), false,
           QStringLiteral("oublie l'empreinte : la prochaine connexion enregistrera celle du serveur")},
          programme()}},
        {QStringLiteral("tampon-voir"),
         QStringLiteral("affiche les écritures et les totaux d'un fichier Tampon.dat"),
         {},
         QStringLiteral("FICHIER")},
        installer(),
        planifier(),
    };
}

// A linear search that returns a pointer into def.options, valid as long as the def is.
const OptionDef* findOption(const CommandDef& def, const QString& name)
{
    for (const OptionDef& option : def.options)
        if (option.name == name)
            return &option;
    return nullptr;
}

// One "--name[=value]" word, and the next word when it is the value. False on an error.
bool takeOption(const QStringList& args, qsizetype& i, ParsedCommand& parsed)
{
    // i points at a word starting with "--", which mid(2) drops. Only the first '=' splits, so
    // "--a=b=c" gives the name "a" and the value "b=c".
    QString name = args[i].mid(2);
    QString value;
    const qsizetype equals = name.indexOf(u'=');
    const bool inlineValue = equals >= 0;
    if (inlineValue) {
        value = name.mid(equals + 1);
        name.truncate(equals);
    }
    // --help is accepted after any command, even one that does not declare it. Parsing goes on,
    // and CliMain prints the help before it looks at any error.
    if (name == QLatin1String("help")) {
        parsed.help = true;
        return true;
    }
    const OptionDef* option = findOption(*parsed.def, name);
    if (!option) {
        parsed.error = QStringLiteral("option inconnue pour %1 : --%2").arg(parsed.def->name, name);
        return false;
    }
    // Repeats are refused, flags included.
    if (parsed.values.contains(name)) {
        parsed.error = QStringLiteral("option répétée : --%1").arg(name);
        return false;
    }
    if (option->valueName.isEmpty()) {
        if (inlineValue) {
            parsed.error = QStringLiteral("l'option --%1 ne prend pas de valeur").arg(name);
            return false;
        }
    } else if (!inlineValue) {
        // A separate value is simply the next word, even one starting with "--": "--numero --aga"
        // takes "--aga" as the number.
        if (i + 1 >= args.size()) {
            parsed.error = QStringLiteral("valeur manquante après --%1").arg(name);
            return false;
        }
        value = args[++i];
    }
    // A flag is stored with an empty value.
    parsed.values.insert(name, value);
    return true;
}

QString checkValues(const ParsedCommand& parsed)
{
    const CommandDef& def = *parsed.def;
    for (const OptionDef& option : def.options) {
        // Options are checked in definition order, so the error reported belongs to the earliest
        // declared option that fails.
        if (!parsed.has(option.name)) {
            if (option.required)
                return QStringLiteral("option manquante : --%1 %2").arg(option.name, option.valueName);
            continue;
        }
        const QString value = parsed.value(option.name);
        // Flags have no value to check.
        if (option.valueName.isEmpty())
            continue;
        // Values made only of whitespace are refused before the option's own check, so no check
        // ever sees them.
        if (value.trimmed().isEmpty())
            return QStringLiteral("valeur vide pour --%1").arg(option.name);
        if (option.check) {
            const QString problem = option.check(value);
            if (!problem.isEmpty())
                return problem;
        }
    }
    // A missing argument is reported only after every option has passed.
    if (!def.argument.isEmpty() && parsed.argument.isEmpty())
        return QStringLiteral("%1 manquant").arg(def.argument);
    return {};
}

void parseWords(const QStringList& args, ParsedCommand& parsed)
{
    // Starts at 1 because args[0] is the command word.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word.startsWith(QLatin1String("--"))) {
            if (!takeOption(args, i, parsed))
                return;
        } else if (!parsed.def->argument.isEmpty() && parsed.argument.isEmpty()) {
            // Only the first bare word becomes the argument, and only for a command that declares
            // one. Any further bare word reaches the error branch.
            parsed.argument = word;
        } else {
            parsed.error = QStringLiteral("argument inattendu : %1").arg(word);
            return;
        }
    }
}

} // namespace

const QList<CommandDef>& CliCommands()
{
    // A function-local static is built once on the first call and initialised thread-safely. The
    // returned reference, and the pointers FindCliCommand hands out, stay valid for the program's
    // life.
    static const QList<CommandDef> commands = buildCommands();
    return commands;
}

const CommandDef* FindCliCommand(const QString& name)
{
    for (const CommandDef& def : CliCommands())
        if (def.name == name)
            return &def;
    return nullptr;
}

ParsedCommand ParseCommandLine(const QStringList& args)
{
    ParsedCommand parsed;
    if (args.isEmpty()) {
        parsed.error = QStringLiteral("commande manquante");
        return parsed;
    }
    // Only the first word is tested this way, so "aide" elsewhere is an ordinary word.
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("aide")) {
        parsed.help = true;
        return parsed;
    }
    parsed.def = FindCliCommand(args.first());
    if (!parsed.def) {
        parsed.error = QStringLiteral("commande inconnue : %1").arg(args.first());
        return parsed;
    }
    parseWords(args, parsed);
    // Value checks are skipped after a parse error and when help was asked.
    if (parsed.error.isEmpty() && !parsed.help)
        parsed.error = checkValues(parsed);
    // The command's own check sees only options that have already passed their individual checks.
    if (parsed.error.isEmpty() && !parsed.help && parsed.def->check)
        parsed.error = parsed.def->check(parsed);
    return parsed;
}

QString GeneralHelp()
{
    QString text = QStringLiteral("Usage : sauvnet-cli COMMANDE [OPTIONS]\n\nCommandes :\n");
    // arg(def.name, -15) pads the name on the right to 15 columns. A longer name is not cut;
    // "tampon-recevoir" is exactly 15.
    for (const CommandDef& def : CliCommands())
        text += QStringLiteral("  %1  %2\n").arg(def.name, -15).arg(def.summary);
    text += QStringLiteral("\n`sauvnet-cli COMMANDE --help` décrit les options d'une commande.\n"
                           "Code de sortie : 0 réussite, 1 échec de l'opération, 2 erreur d'utilisation.\n");
    return text;
}

QString CommandHelp(const CommandDef& def)
{
    QString synopsis = QStringLiteral("Usage : sauvnet-cli ") + def.name;
    QString lines;
    for (const OptionDef& option : def.options) {
        QString word = QStringLiteral("--") + option.name;
        if (!option.valueName.isEmpty())
            word += u' ' + option.valueName;
        // Required options appear bare in the synopsis and optional ones in brackets, as in
        // "--numero N" versus " [--aga CODE]".
        synopsis += option.required ? u' ' + word : QStringLiteral(" [%1]").arg(word);
        // Two spaces at least, so that a long word stays apart from its help (the manual page
        // and the completion are made from these lines).
        lines += QStringLiteral("  %1  %2\n").arg(word, -18).arg(option.help);
    }
    if (!def.argument.isEmpty())
        synopsis += u' ' + def.argument;
    // The first letter of the summary is capitalised and a full stop is added, so summaries are
    // written lower-case with no final stop.
    QString text =
        synopsis + QStringLiteral("\n\n") + def.summary.left(1).toUpper() + def.summary.mid(1) + QStringLiteral(".\n");
    // A command without options, such as tampon-voir, gets no Options heading.
    if (!lines.isEmpty())
        text += QStringLiteral("\nOptions :\n") + lines;
    return text;
}

} // namespace sauvnet
