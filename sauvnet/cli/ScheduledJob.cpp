/*
 * Turns a schedule request into the job a service manager installs: its name, a one-line
 * description and the command line of the run. The name depends only on the kind of run and the
 * numero, so scheduling the same dossier again gives the same name.
 */
#include "cli/ScheduledJob.h"

#include <QDir>
#include <QRegularExpression>

namespace sauvnet {

namespace {

// systemd's unit names and the crontab mark take few characters; any other becomes "_".
QString nameSafe(const QString& text)
{
    // Example: "P 001/é" becomes "P_001__"; non-ASCII letters and digits are replaced as well.
    QString safe;
    for (const QChar c : text)
        safe += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar(u'_');
    return safe;
}

QStringList commandOf(const ScheduleRequest& r)
{
    // The program's path comes first, then the action: sauvegarder with its dossier, or verifier
    // alone. The numero and intitule follow, and --aga is left out when empty.
    QStringList words{r.command()};
    if (r.verify)
        words << QStringLiteral("verifier");
    else
        words << QStringLiteral("sauvegarder") << QStringLiteral("--dossier") << r.dossier;
    words << QStringLiteral("--numero") << r.numero << QStringLiteral("--intitule") << r.intitule;
    if (!r.aga.isEmpty())
        words << QStringLiteral("--aga") << r.aga;
    return words;
}

} // namespace

QString ScheduleRequest::command() const
{
    return QDir(programDir).filePath(QStringLiteral("sauvnet-cli"));
}

bool IsScheduleName(const QString& name)
{
    static const QRegularExpression form(QStringLiteral("^sauvnet-[A-Za-z0-9_.-]+$"));
    return form.match(name).hasMatch();
}

ScheduledJob MakeScheduledJob(const ScheduleRequest& request)
{
    const QString kind = request.verify ? QStringLiteral("verification") : QStringLiteral("sauvegarde");
    const QString what = request.verify ? QStringLiteral("vérification de la sauvegarde du dossier")
                                        : QStringLiteral("sauvegarde du dossier");
    return {QStringLiteral("sauvnet-%1-%2").arg(kind, nameSafe(request.numero)),
            QStringLiteral("Sauvnet : %1 %2 « %3 »").arg(what, request.numero, request.intitule), commandOf(request),
            request.time};
}

} // namespace sauvnet
