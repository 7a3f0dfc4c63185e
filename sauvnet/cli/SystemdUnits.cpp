#include "cli/SystemdUnits.h"

#include "cli/ShellQuote.h"

#include <QRegularExpression>

namespace sauvnet {

namespace {

const QString kCalendarKey = QStringLiteral("OnCalendar=");

// "%" starts a specifier in any value; the description ends with "»", never with the
// backslash that would join the next line to it.
QString unitSection(const ScheduledJob& job)
{
    return QStringLiteral("[Unit]\nDescription=") + QString(job.description).replace(u'%', QStringLiteral("%%"))
           + QStringLiteral("\n\n");
}

// systemd refuses a program whose path holds a quote or a backslash: sh starts it then.
QStringList execWords(const QStringList& command)
{
    static const QRegularExpression unsafe(QStringLiteral("['\"\\\\]"));
    if (!command.value(0).contains(unsafe))
        return command;
    return QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\"")} + command;
}

} // namespace

QString SystemdServiceText(const ScheduledJob& job)
{
    const QStringList words = execWords(job.command);
    return unitSection(job) + QStringLiteral("[Service]\nType=oneshot\nExecStart=") + SystemdProgramWord(words.value(0))
           + u' ' + QuotedWords(words.mid(1), SystemdWord) + u'\n';
}

QString SystemdTimerText(const ScheduledJob& job)
{
    return unitSection(job) + QStringLiteral("[Timer]\n") + kCalendarKey + CalendarSpec(job.time)
           + QStringLiteral("\nPersistent=true\n\n[Install]\nWantedBy=timers.target\n");
}

std::optional<ScheduleTime> TimerScheduleTime(const QString& timerText)
{
    for (const QString& line : timerText.split(u'\n'))
        if (line.startsWith(kCalendarKey))
            return ScheduleTimeFromCalendar(line.mid(kCalendarKey.size()));
    return std::nullopt;
}

} // namespace sauvnet
