/*
 * Builds sh launcher scripts. Each one sets the program-folder variable to the office folder,
 * exports it, and execs the system program with all arguments. With group sharing, umask 007 comes
 * first, so files the program creates are group-writable and closed to others.
 */
#include "cli/Launcher.h"

#include "cli/ShellQuote.h"
#include "core/ProgramDir.h"

namespace sauvnet {

const QStringList& LaunchedPrograms()
{
    static const QStringList programs = {QStringLiteral("Sauvnet"), QStringLiteral("Expedix"),
                                         QStringLiteral("sauvnet-cli")};
    return programs;
}

QString LauncherText(const QString& program, const QString& programDir, bool groupShared)
{
    const QString variable = QLatin1String(kProgramDirVariable);
    QString text = QStringLiteral("#!/bin/sh\n");
    if (groupShared)
        text += QStringLiteral("umask 007\n");
    // Both paths go through ShellWord, so spaces or quotes in them survive the shell. exec
    // replaces the shell, so the program's exit status is the script's.
    return text + variable + u'=' + ShellWord(programDir) + QStringLiteral("\nexport ") + variable
           + QStringLiteral("\nexec ") + ShellWord(program) + QStringLiteral(" \"$@\"\n");
}

} // namespace sauvnet
