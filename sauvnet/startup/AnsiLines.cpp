#include "AnsiLines.h"

#include "Codec.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

QStringList ReadAnsiLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = fromAnsi(file.readAll()).split(lineEnd);
    if (lines.last().isEmpty())
        lines.removeLast();   // the final line end closes the last line
    return lines;
}

bool WriteAnsiLines(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines)
        if (file.write(toAnsi(line) + "\r\n") < 0)
            return false;
    return file.commit();
}
