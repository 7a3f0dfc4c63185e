/*
 * Runs an external program to its end and packs its exit status and both output streams into a
 * ToolResult, which failureText turns into a French message. The whole input is written, then
 * standard input is closed so a tool that reads to end of input can finish; starting and finishing
 * may each take up to one minute.
 */
#include "cli/ToolRun.h"

#include <QProcess>

namespace sauvnet {

namespace {
constexpr int kToolDeadlineMs = 60000;
}

QString ToolResult::failureText(const QString& program) const
{
    if (!started)
        return QStringLiteral("%1 n'a pas pu être lancé ou n'a pas fini.").arg(program);
    // Standard error is preferred; when it is blank, standard output is used instead. Exit code 3
    // with empty err and out "x" gives "prog a échoué (code 3) : x".
    const QString said = err.trimmed().isEmpty() ? out.trimmed() : err.trimmed();
    return QStringLiteral("%1 a échoué (code %2)%3")
        .arg(program)
        .arg(exitCode)
        .arg(said.isEmpty() ? QStringLiteral(".") : QStringLiteral(" : ") + said);
}

ToolResult RunTool(const QString& program, const QStringList& args, const QByteArray& input)
{
    QProcess process;
    process.start(program, args);
    ToolResult result;
    if (!process.waitForStarted(kToolDeadlineMs))
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(kToolDeadlineMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash leaves started false even though the tool ran, so ok() is false and failureText says
    // it could not run or finish.
    result.started = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace sauvnet
