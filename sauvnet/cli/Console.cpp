/*
 * Console output helpers: Write encodes text in the local 8-bit encoding, and ConsoleLines turns
 * CR LF into LF and ensures exactly one final LF.
 */
#include "cli/Console.h"

namespace sauvnet {

void Write(QIODevice& device, const QString& text)
{
    device.write(text.toLocal8Bit());
}

QString ConsoleLines(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // An empty text becomes a single "\n".
    if (!lines.endsWith(u'\n'))
        lines += u'\n';
    return lines;
}

} // namespace sauvnet
