/*
 * Reads and writes the job file, a short list of Windows-1252 lines in the program folder, always
 * reached through JobFilePath.
 */
#include "core/JobFile.h"

#include "core/RunState.h"

#include "core/AnsiLines.h"
#include "core/Paths.h"
#include "core/TextRules.h"

namespace sauvnet {

QString JobFilePath(const QString& programDir)
{
    return JoinPath(programDir, QStringLiteral("Sauvnet.tmp"));
}

long long ReadJobMode(const QString& programDir)
{
    const QString path = JobFilePath(programDir);
    if (!FileExists(path))
        return -1;
    return ValWhole(ReadAnsiLines(path).value(0));
}

QStringList ReadJobLines(const QString& programDir, int count)
{
    // Keeps at most count lines and pads with empty ones, so callers may index up to count-1; a
    // count of zero or less gives an empty list.
    QStringList lines = ReadAnsiLines(JobFilePath(programDir)).mid(0, qMax(count, 0));
    while (lines.size() < count)
        lines << QString();
    return lines;
}

void DeleteJobFile(const QString& programDir)
{
    DeleteIfExists(JobFilePath(programDir));
}

bool WriteJobFile(const QString& programDir, const QStringList& lines)
{
    return WriteAnsiLines(JobFilePath(programDir), lines);
}

void ReadJobDetails(RunState& state)
{
    // Padding to four lines keeps at(1) to at(3) valid even for a short or missing file.
    const QStringList lines = ReadJobLines(state.ProgramDir, 4);
    state.DossierPath = lines.at(1);
    state.DossierNum = lines.at(2);
    state.DossierTitle = lines.at(3);
}

} // namespace sauvnet
