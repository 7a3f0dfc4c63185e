/*
 * Quotes words for three readers that run a program later: sh, a crontab line and a systemd
 * ExecStart=. Each function wraps the word in quotes and rewrites only the characters its reader
 * would interpret. QuotedWords applies one of them to every word and joins the results with
 * spaces.
 */
#include "cli/ShellQuote.h"

namespace sauvnet {

QString ShellWord(const QString& word)
{
    QString quoted = QStringLiteral("'");
    for (const QChar c : word)
        quoted += c == u'\'' ? QStringLiteral("'\\''") : QString(c);
    return quoted + u'\'';
}

QString CronWord(const QString& word)
{
    QString quoted = QStringLiteral("'");
    for (const QChar c : word) {
        if (c == u'\'')
            quoted += QStringLiteral("'\\''");
        else if (c == u'\\')
            quoted += QStringLiteral("\\''"); // the quote that follows keeps cron off a "%"
        else if (c == u'%')
            quoted += QStringLiteral("\\%");
        else
            quoted += c;
    }
    return quoted + u'\'';
}

namespace {

// A backslash or double quote gets a backslash in front, and "%" is doubled. Example: 50% $HOME
// becomes "50%% $$HOME" when variables is true; when it is false, the "$" stays single.
QString systemdQuoted(const QString& word, bool variables)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : word) {
        if (c == u'\\' || c == u'"')
            quoted += u'\\';
        else if (c == u'%' || (variables && c == u'$'))
            quoted += c;
        quoted += c;
    }
    return quoted + u'"';
}

} // namespace

QString SystemdWord(const QString& word)
{
    return systemdQuoted(word, true);
}

QString SystemdProgramWord(const QString& path)
{
    return systemdQuoted(path, false);
}

QString QuotedWords(const QStringList& words, QString (*quote)(const QString&))
{
    QStringList quoted;
    for (const QString& word : words)
        quoted.append(quote(word));
    return quoted.join(u' ');
}

} // namespace sauvnet
