/*
 * Reads and writes Windows-1252 text files as lists of lines. Conversion goes through FromAnsi and
 * ToAnsi, reading through ReadRegularFile and writing through WriteFileDurably.
 */
#include "core/AnsiLines.h"

#include "core/Codec.h"
#include "core/DurableFile.h"

#include <QRegularExpression>

namespace sauvnet {

QStringList AnsiLines(const QByteArray& bytes)
{
    // CR LF comes first in the alternation so the pair counts as one line end, not as two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = FromAnsi(bytes).split(lineEnd);
    // "a\r\nb\r\n" splits to "a", "b", "" and the last goes. An empty file yields no lines, while
    // "a\r\n\r\n" keeps one empty line after "a".
    if (lines.last().isEmpty())
        lines.removeLast(); // the final line end closes the last line
    return lines;
}

QStringList ReadAnsiLines(const QString& path, qint64 maxBytes)
{
    const FileRead file = ReadRegularFile(path, maxBytes);
    return file.ok() ? AnsiLines(file.bytes) : QStringList();
}

bool WriteAnsiLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToAnsi(line) + "\r\n";
    return WriteFileDurably(path, bytes);
}

} // namespace sauvnet
