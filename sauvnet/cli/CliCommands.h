/*
 * Declares the command entry points that CliMain dispatches to by name. All of them share one
 * signature, taking the parsed command and the console and returning an exit status.
 */
#pragma once

#include "cli/Console.h"

namespace sauvnet {

// A forward declaration is enough because every function takes it by const reference.
struct ParsedCommand;

// One function per command; each returns the exit status.
int Sauvegarder(const ParsedCommand& command, const Console& console);
int Restaurer(const ParsedCommand& command, const Console& console);
int DateSauvegarde(const ParsedCommand& command, const Console& console);
int Supprimer(const ParsedCommand& command, const Console& console);
int Verifier(const ParsedCommand& command, const Console& console);
int Liste(const ParsedCommand& command, const Console& console);
int TamponEnvoyer(const ParsedCommand& command, const Console& console);
int TamponListe(const ParsedCommand& command, const Console& console);
int TamponRecevoir(const ParsedCommand& command, const Console& console);
int TamponVoir(const ParsedCommand& command, const Console& console);
int Empreinte(const ParsedCommand& command, const Console& console);
int Installer(const ParsedCommand& command, const Console& console);
int Planifier(const ParsedCommand& command, const Console& console);

} // namespace sauvnet
