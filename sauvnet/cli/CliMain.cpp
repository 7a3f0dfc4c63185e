/*
 * Turns the words after the program name into one command run. It parses them, prints help when
 * asked, reports usage errors and refuses a confirmation nobody could give. It then dispatches by
 * name through a fixed table. Usage errors go to standard error with a pointer to the matching
 * help, and return kExitUsage.
 */
#include "cli/CliMain.h"

#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "cli/CliSyntax.h"

namespace sauvnet {

namespace {

using CommandFunction = int (*)(const ParsedCommand&, const Console&);

struct CommandEntry {
    const char* name;
    CommandFunction run;
};

// Names must match the CommandDef names built in CliSyntax. A def with no entry here makes CliMain
// return kExitUsage without any message.
constexpr CommandEntry kCommands[] = {
    {"sauvegarder", Sauvegarder},      {"restaurer", Restaurer},      {"date", DateSauvegarde},
    {"supprimer", Supprimer},          {"verifier", Verifier},        {"liste", Liste},
    {"tampon-envoyer", TamponEnvoyer}, {"tampon-liste", TamponListe}, {"tampon-recevoir", TamponRecevoir},
    {"tampon-voir", TamponVoir},       {"empreinte", Empreinte},      {"installer", Installer},
    {"planifier", Planifier},
};

CommandFunction commandFunction(const CommandDef& def)
{
    for (const CommandEntry& entry : kCommands)
        if (def.name == QLatin1String(entry.name))
            return entry.run;
    return nullptr;
}

// A question that nobody could answer would end as a silent No: refused before any work.
bool needsAnswerer(const ParsedCommand& parsed, const Console& console)
{
    // Only a command that declares --oui can need an answerer. It is needed when --oui was not
    // given and the console has no input.
    for (const OptionDef& option : parsed.def->options)
        if (option.name == QLatin1String("oui"))
            return !parsed.has(option.name) && !console.in;
    return false;
}

} // namespace

int UsageError(const Console& console, const QString& problem, const ParsedCommand& parsed)
{
    // parsed.def is null when the command word was missing or unknown, so the message points to
    // the general help instead.
    const QString help = parsed.def ? QStringLiteral("sauvnet-cli %1 --help").arg(parsed.def->name)
                                    : QStringLiteral("sauvnet-cli --help");
    Write(console.err, QStringLiteral("sauvnet-cli : %1\nVoir `%2`.\n").arg(problem, help));
    return kExitUsage;
}

int CliMain(const QStringList& args, const Console& console)
{
    const ParsedCommand parsed = ParseCommandLine(args);
    if (parsed.help) {
        Write(console.out, parsed.def ? CommandHelp(*parsed.def) : GeneralHelp());
        return kExitOk;
    }
    if (!parsed.error.isEmpty())
        return UsageError(console, parsed.error, parsed);
    // This is reached only with no parse error, so parsed.def is set. ParseCommandLine leaves it
    // null only on its error paths and on the first-word help path, which returns earlier.
    if (needsAnswerer(parsed, console))
        return UsageError(console,
                          QStringLiteral("confirmation impossible sans terminal : ajoutez --oui pour confirmer "
                                         "d'avance"),
                          parsed);
    const CommandFunction run = commandFunction(*parsed.def);
    return run ? run(parsed, console) : kExitUsage;
}

} // namespace sauvnet
