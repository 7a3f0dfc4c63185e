#pragma once

#include <QString>

namespace sauvnet {

// What cron hands to sh of a crontab line's command (crontab(5)): an unescaped "%" ends
// the command, the rest of the line going to its standard input; "\%" is a "%"; any other
// backslash stays.
inline QString CronCommand(const QString& command)
{
    QString result;
    bool escaped = false;
    for (const QChar c : command) {
        if (escaped && c == u'%')
            result.chop(1);
        else if (!escaped && c == u'%')
            return result + QStringLiteral("\n(cut by cron)");
        result += c;
        escaped = !escaped && c == u'\\';
    }
    return result;
}

} // namespace sauvnet
