/*
 * Converts Windows-1252 bytes to lines and back. Reading goes through a size-capped regular-file
 * read. Writing goes through QSaveFile, so the target is replaced only when commit succeeds.
 */
#include "AnsiLines.h"

#include "Codec.h"

#include <QRegularExpression>
#include <QSaveFile>

QStringList AnsiLines(const QByteArray& bytes)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = fromAnsi(bytes).split(lineEnd);
    // For example, "a\r\nb\r\n" splits into "a", "b" and "", and the empty tail is dropped. Empty
    // input gives one empty string, which is removed too.
    if (lines.last().isEmpty())
        lines.removeLast();   // the final line end closes the last line
    return lines;
}

QStringList ReadAnsiLines(const QString& path, qint64 maxBytes)
{
    const FileRead file = ReadRegularFile(path, maxBytes);
    return file.ok() ? AnsiLines(file.bytes) : QStringList();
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
