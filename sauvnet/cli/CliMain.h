#pragma once

#include "cli/Console.h"

#include <QStringList>

namespace sauvnet {

// sauvnet-cli: the command of args (the words after the program name) run on console.
// Returns the exit status: 0 success, 1 the operation failed, 2 usage error.
int CliMain(const QStringList& args, const Console& console);

struct ParsedCommand;
// A usage error on standard error, with the help to read; returns the exit status 2.
int UsageError(const Console& console, const QString& problem, const ParsedCommand& parsed);

} // namespace sauvnet
