#pragma once

#include "core/TextRules.h"

#include <QString>
#include <QStringList>

namespace sauvnet {

// Words written into the files that start a program later, each read back exactly as
// given. None may hold a control character: see HasControlCharacter.

// For sh: single quotes.
QString ShellWord(const QString& word);
// For a crontab line, which cron hands to sh after turning each unescaped "%" into a line
// break and "\%" into "%": sh's single quotes, "%" escaped, and a backslash never left
// in front of a "%".
QString CronWord(const QString& word);
// For ExecStart= of a systemd unit: double quotes with C escapes, "%%" for a "%" (a
// specifier otherwise) and "$$" for a "$" (a variable otherwise).
QString SystemdWord(const QString& word);
// The same for the program's path, where systemd replaces no variable.
QString SystemdProgramWord(const QString& path);

// The words joined by spaces, each quoted by quote.
QString QuotedWords(const QStringList& words, QString (*quote)(const QString&));

} // namespace sauvnet
