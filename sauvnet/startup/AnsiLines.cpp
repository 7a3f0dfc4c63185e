#include "AnsiLines.h"

#include "Codec.h"
#include "DurableFile.h"

#include <QFile>
#include <QRegularExpression>

QStringList SplitAnsiLines(const QByteArray& bytes)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = fromAnsi(bytes).split(lineEnd);
    if (lines.last().isEmpty())
        lines.removeLast();   // the final line end closes the last line
    return lines;
}

QStringList ReadAnsiLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return SplitAnsiLines(file.readAll());
}

bool WriteAnsiLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += toAnsi(line) + "\r\n";
    return WriteFileDurably(path, bytes);
}
