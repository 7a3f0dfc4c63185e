/*
 * Pure text rules for the launcher's fields: which keys the number field accepts, how the number
 * is padded, how title keys become capitals or are dropped, how blanks are trimmed, and how the
 * file part of a path is found.
 */
#include "expedix/FieldRules.h"

#include "core/Codec.h"
#include "core/TextRules.h"

namespace sauvnet {

bool AcceptsNumberKey(QChar key)
{
    const char16_t c = key.unicode();
    return (c >= u'0' && c <= u'9') || c == u' ';
}

QString PadDossierNumber(const QString& text)
{
    if (text.isEmpty())
        return text;
    // For example, "42" becomes "0000042", and its right five characters give "00042"; "1234567"
    // becomes "000001234567", which gives "34567".
    return (QStringLiteral("00000") + QString::number(ValWhole(text))).right(5);
}

QString TitleKeyText(QChar key)
{
    const char16_t c = key.unicode();
    if (c >= u'a' && c <= u'z')
        return QString(QChar(c - u'a' + u'A'));
    const QString typed(key);
    // A character the code page cannot hold converts to "?", so a "?" produced from anything other
    // than '?' itself marks the character as unstorable.
    if (ToAnsi(typed) == "?" && c != u'?')
        return {};
    return typed;
}

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString FileNamePart(const QString& path, QChar separator)
{
    // For example, "C:\Data\" first loses its final separator and gives "Data"; "Data" alone, with
    // no separator, gives an empty result.
    const QString rest = path.endsWith(separator) ? path.chopped(1) : path;
    const qsizetype at = rest.lastIndexOf(separator);
    return at < 0 ? QString() : rest.mid(at + 1);
}

} // namespace sauvnet
