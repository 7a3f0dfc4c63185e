#pragma once

#include "cli/Console.h"
#include "cli/ConsolePrompter.h"
#include "cli/ConsoleView.h"
#include "core/AppMode.h"
#include "transfer/WorkflowPorts.h"

#include <functional>

namespace sauvnet {

struct ParsedCommand;

// 130: stopped by SIGINT or SIGTERM, as shells report a command interrupted by Ctrl+C.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInterrupted = 130;

// What a server command's workflow runs with: the same ports as a window's.
struct CliContext {
    const ParsedCommand& command;
    const Console& console;
    RunState& state;
    ConsoleView& view;
    ConsolePrompter& prompter;
    const WorkflowPorts& ports;
};

// A failure found by the command itself, told as the workflows tell theirs; false.
bool Refuse(const CliContext& context, const QString& text);

// True when the operation succeeded; its messages and failure texts go to the ports.
using CliWorkflow = std::function<bool(CliContext& context)>;

// The start-up of a window, for a command: program folder (--programme or ProgramDir()), one running program per
// folder, server settings, destination (--aga or the mode's section of Sauvnet.ini), dossier (--numero, --intitule,
// --dossier). Then the workflow, and the report: messages on standard output after a success; messages and the last
// status on standard error after a failure.
int RunServerCommand(const ParsedCommand& command, const Console& console, AppMode mode, const CliWorkflow& workflow);

// --programme, or ProgramDir(): the office folder of a launcher, else the executable's.
QString ProgramFolder(const ParsedCommand& command);

// A folder given on the command line: absolute from the working directory, ending with
// a separator, as a dossier folder is held.
QString CommandLineFolder(const QString& folder, const QString& programDir);

} // namespace sauvnet
