/*
 * Turns a ZIP entry's stored name bytes into a QString. guess sorts the bytes into plain ASCII,
 * well-formed UTF-8 lead/continuation runs, or otherwise code page 437. A Unicode path field is
 * preferred when its CRC matches the stored bytes. Code page 437 is decoded one byte to one
 * character through a 256-entry table.
 */
#include "store/zip/EntryName.h"

#include <libdeflate.h>

namespace sauvnet {

namespace {

enum class Encoding { Ascii, Utf8, Cp437 };

// Code page 437, as libzip maps it: graphics in place of the control characters too.
constexpr char16_t kCp437[257] =
    u"\0☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// These positions are fixed so that a character lost or added in the literal fails to compile.
static_assert(kCp437[31] == u'▼' && kCp437[127] == u'⌂' && kCp437[128] == u'Ç' && kCp437[255] == u'\u00A0');

bool plainByte(quint8 byte)
{
    // Printable ASCII plus CR, LF and tab; any other control byte or any byte of 128 or more must
    // pass as UTF-8.
    return (byte > 31 && byte < 128) || byte == '\r' || byte == '\n' || byte == '\t';
}

// Continuation bytes after a UTF-8 lead byte; -1 when it leads nothing.
int followers(quint8 lead)
{
    // The lead patterns 110xxxxx, 1110xxxx and 11110xxx take 1, 2 or 3 continuation bytes; a
    // continuation byte or a byte of 0xF8 or more leads nothing.
    if ((lead & 0xE0) == 0xC0)
        return 1;
    if ((lead & 0xF0) == 0xE0)
        return 2;
    if ((lead & 0xF8) == 0xF0)
        return 3;
    return -1;
}

Encoding guess(const QByteArray& raw)
{
    Encoding found = Encoding::Ascii;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const auto byte = quint8(raw[i]);
        if (plainByte(byte))
            continue;
        found = Encoding::Utf8;
        const int count = followers(byte);
        // A sequence cut off by the end of the name also makes it code page 437.
        if (count < 0 || i + count >= raw.size())
            return Encoding::Cp437;
        for (int k = 1; k <= count; ++k)
            if ((quint8(raw[i + k]) & 0xC0) != 0x80)
                return Encoding::Cp437;
        i += count;
    }
    return found;
}

QString fromCp437(const QByteArray& raw)
{
    // One character per byte, so the name has as many characters as raw has bytes.
    QString name(raw.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < raw.size(); ++i)
        name[i] = QChar(kCp437[quint8(raw[i])]);
    return name;
}

// Info-ZIP's Unicode path field: version 1, the CRC of the stored name, the name in UTF-8.
std::optional<QString> unicodeName(const QByteArray& raw, const QByteArray& field)
{
    if (field.size() < 5 || field[0] != 1)
        return std::nullopt;
    const quint32 crc = quint32(quint8(field[1])) | quint32(quint8(field[2])) << 8 | quint32(quint8(field[3])) << 16
                        | quint32(quint8(field[4])) << 24;
    // The CRC covers the stored name bytes; a mismatch means the field belongs to another name,
    // and it is ignored.
    if (libdeflate_crc32(0, raw.constData(), std::size_t(raw.size())) != crc)
        return std::nullopt;
    const QByteArray name = field.mid(5);
    if (guess(name) == Encoding::Cp437)
        return std::nullopt;
    return QString::fromUtf8(name);
}

} // namespace

std::optional<QString> EntryName(const QByteArray& raw, bool flaggedUtf8, const QByteArray& unicodeField)
{
    const Encoding encoding = guess(raw);
    // An entry flagged UTF-8 with bytes that are not valid UTF-8 is rejected outright, without
    // trying the Unicode field.
    if (flaggedUtf8 && encoding == Encoding::Cp437)
        return std::nullopt;
    if (const std::optional<QString> unicode = unicodeName(raw, unicodeField))
        return unicode;
    // Both ASCII and valid UTF-8 are decoded as UTF-8.
    return encoding == Encoding::Cp437 ? fromCp437(raw) : QString::fromUtf8(raw);
}

} // namespace sauvnet
