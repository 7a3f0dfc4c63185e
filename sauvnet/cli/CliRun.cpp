#include "cli/CliRun.h"

#include "cli/CliSyntax.h"
#include "cli/Interruption.h"
#include "core/AgaCodes.h"
#include "core/LoggedPorts.h"
#include "core/OperationLog.h"
#include "core/Paths.h"
#include "core/ProgramDir.h"
#include "core/ProgramLock.h"
#include "core/RunState.h"
#include "core/ServerSettings.h"
#include "core/SystemClock.h"
#include "core/TimeZone.h"
#include "store/Connectivity.h"
#include "transfer/RunStart.h"

#include <QDir>
#include <QFileInfo>

namespace sauvnet {

namespace {

QString settingsSection(AppMode mode)
{
    // Backup mode reads the General section, and every other mode reads TamponDat.
    return mode == AppMode::Backup ? QStringLiteral("General") : QStringLiteral("TamponDat");
}

int fail(const Console& console, const QString& text)
{
    Write(console.err, ConsoleLines(text));
    return kExitFailed;
}

// --aga, checked with the other options, or the destination saved by the windows.
std::optional<QString> destination(const ParsedCommand& command, AppMode mode, const RunState& state)
{
    // An explicit --aga is used even when Sauvnet.ini holds a destination.
    if (command.has(QStringLiteral("aga")))
        return AgaCodeFromDisplay(command.value(QStringLiteral("aga")));
    // An empty optional from either branch makes RunServerCommand refuse the run.
    return StoredAgaDest(state.files().settings(), settingsSection(mode));
}

void takeDossier(const ParsedCommand& command, RunState& state)
{
    state.DossierNum = command.value(QStringLiteral("numero"));
    state.DossierTitle = command.value(QStringLiteral("intitule"));
    // Without a dossier the lists look beside the program folder, as a window started
    // without a job file does.
    state.DossierPath = CommandLineFolder(command.value(QStringLiteral("dossier")), state.ProgramDir);
}

int report(bool ok, const Console& console, const ConsoleView& view, const ConsolePrompter& prompter)
{
    const QStringList& messages = prompter.messages();
    if (ok) {
        Write(console.out, messages.join(QString()));
        return kExitOk;
    }
    QString text = messages.join(QString());
    // A step ("Connection au site ...") is no outcome; a failure status ends a step.
    const QString status = view.lastStatus();
    // The last status is added only when all of these hold: the view has not already shown it, it
    // is not a step still in progress ("..."), and the prompter's messages do not already contain
    // it.
    if (!view.statusShown() && !status.isEmpty() && !status.endsWith(QLatin1String("...")) && !text.contains(status))
        text += ConsoleLines(status);
    // A failure with nothing to say still writes one line, unless the view already showed a
    // status.
    if (text.isEmpty() && !view.statusShown())
        text = ConsoleLines(QStringLiteral("Opération non effectuée."));
    Write(console.err, text);
    return kExitFailed;
}

} // namespace

QString ProgramFolder(const ParsedCommand& command)
{
    if (!command.has(QStringLiteral("programme")))
        return ProgramDir();
    return QDir::cleanPath(QFileInfo(command.value(QStringLiteral("programme"))).absoluteFilePath());
}

bool Refuse(const CliContext& context, const QString& text)
{
    context.ports.prompter.inform(text, context.state.AppTitle, Prompter::Icon::Exclamation);
    return false;
}

QString CommandLineFolder(const QString& folder, const QString& programDir)
{
    // An empty folder stays empty rather than becoming the working directory, which leaves the
    // choice to NormaliseDossierPath and programDir.
    const QString absolute = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return NormaliseDossierPath(QDir::toNativeSeparators(absolute), programDir);
}

int RunServerCommand(const ParsedCommand& command, const Console& console, AppMode mode, const CliWorkflow& workflow)
{
    RunState state;
    state.AppTitle = MakeAppTitle(mode);
    state.ProgramDir = ProgramFolder(command);
    state.UtcOffsetHours = CTimeZone().OffsetT();

    // A scheduled run refused here has nobody to read standard error: the log says why.
    OperationLog log(state.ProgramDir, QStringLiteral("sauvnet-cli"));
    const auto refuse = [&](const QString& text) {
        log.write(QStringLiteral("commande : ") + command.def->name + QStringLiteral(" ; refusée : ") + text);
        return fail(console, text);
    };
    // The windows and this program share Temp.zip and the program folder's files.
    const ProgramLock lock(state.ProgramDir, QStringLiteral("Sauvnet"));
    // HeldElsewhere is tested first, so a busy folder gets the already-running text rather than
    // the generic lock failure.
    if (lock.outcome() == ProgramLock::Outcome::HeldElsewhere)
        return refuse(kAlreadyRunningText);
    if (!lock.taken())
        return refuse(LockFailedText(state.ProgramDir));
    // Lines reported by StartRun go to the log and to standard error, because the console view
    // does not exist yet.
    const auto tell = [&](const QString& line) {
        log.write(line);
        Write(console.err, line + u'\n');
    };
    // A non-empty string from StartRun is the reason to stop, and it is logged like the other
    // refusals.
    if (const QString refusal = StartRun(state, tell); !refusal.isEmpty())
        return refuse(refusal);
    const auto aga = destination(command, mode, state);
    if (!aga)
        return refuse(QStringLiteral("Le destinataire enregistré dans Sauvnet.ini (DossierFTP) est invalide : "
                                     "donnez-le avec --aga (HorsAGA ou AGA suivi de deux chiffres)."));
    state.AgaDest = *aga;
    takeDossier(command, state);
    // The option's RateCapRefusal check ran at parse time. Without --debit-max, state.rateCapKb
    // keeps whatever StartRun left there.
    if (command.has(QStringLiteral("debit-max")))
        state.rateCapKb = command.value(QStringLiteral("debit-max")).trimmed().toInt();

    const SystemClock clock;
    PermanentConnectivity net;
    ConsoleView view(console, clock);
    // With --oui the prompter answers confirmations ahead of time. CliMain has already refused the
    // case with neither --oui nor any input.
    ConsolePrompter prompter(console, command.has(QStringLiteral("oui")));
    // The echo captures console by reference. This is valid because the log is destroyed before
    // this function returns.
    if (command.has(QStringLiteral("verbose")))
        log.setEcho([&console](const QString& line) { Write(console.err, line + u'\n'); });
    log.write(QStringLiteral("commande : ") + command.def->name + QStringLiteral(" ; ") + OperationStartText(state));
    // The workflow receives the logging wrappers through ports, while report reads the bare view
    // and prompter kept in the context.
    LoggingView loggedView(view, log);
    LoggingPrompter loggedPrompter(prompter, log);
    // state.log points at this local log, so it must not be used once RunServerCommand returns.
    state.log = &log;
    const WorkflowPorts ports{state, loggedView, loggedPrompter, net, clock};
    CliContext context{command, console, state, view, prompter, ports};
    // Kept alive for the whole workflow and given state.Cancel, which is read after the workflow
    // ends.
    const Interruption interruption(state.Cancel);
    const bool ok = workflow(context);
    log.write(ok ? QStringLiteral("fin : réussite") : QStringLiteral("fin : échec"));
    const int code = report(ok, console, view, prompter);
    // A failure with Cancel raised returns kExitInterrupted instead of kExitFailed. A success
    // stays kExitOk even if Cancel was raised.
    return !ok && state.Cancel.raised() ? kExitInterrupted : code;
}

} // namespace sauvnet
