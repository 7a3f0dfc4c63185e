#include "core/TextRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sauvnet {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Walks the text as Val sees it: blanks are invisible wherever they are.
class NumberReader {
public:
    explicit NumberReader(const QString& text) : m_text(text) {}
    QChar peek()
    {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() ? m_text[m_pos] : QChar();
    }
    bool takeIf(QChar a, QChar b = QChar())
    {
        const QChar c = peek();
        if (c.isNull() || (c != a && c != b))
            return false;
        ++m_pos;
        return true;
    }
    bool takeDigits(QByteArray& out)
    {
        bool any = false;
        while (peek().isDigit() && peek().unicode() < 0x80) {
            out += static_cast<char>(peek().unicode());
            ++m_pos;
            any = true;
        }
        return any;
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

int digitIn(QChar c, int base)
{
    const int d = c.isDigit() && c.unicode() < 0x80              ? c.unicode() - '0'
                  : (c.toUpper() >= u'A' && c.toUpper() <= u'F') ? c.toUpper().unicode() - 'A' + 10
                                                                 : -1;
    return d < base ? d : -1;
}

// "&H" and "&O" numbers: up to 16 bits they read as a signed 16-bit value, up to 32 bits
// as a signed 32-bit value, so "&HFFFF" is -1 as in the files' original readers.
double radixNumber(NumberReader& in, int base)
{
    double big = 0;
    quint64 v = 0;
    for (int d = digitIn(in.peek(), base); d >= 0; d = digitIn(in.peek(), base)) {
        in.takeIf(in.peek());
        big = big * base + d;
        if (v <= 0xFFFFFFFFu)
            v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    if (v <= 0xFFFF)
        return static_cast<qint16>(static_cast<quint16>(v));
    if (v <= 0xFFFFFFFFu)
        return static_cast<qint32>(static_cast<quint32>(v));
    return big;
}

double decimalNumber(NumberReader& in)
{
    QByteArray text;
    if (in.takeIf(u'-'))
        text += '-';
    else
        in.takeIf(u'+');
    bool digits = in.takeDigits(text);
    if (in.takeIf(u'.')) {
        text += '.';
        digits = in.takeDigits(text) || digits;
    }
    if (!digits)
        return 0;
    if (in.takeIf(u'E', u'e') || in.takeIf(u'D', u'd')) {
        QByteArray exponent = "e";
        if (in.takeIf(u'-'))
            exponent += '-';
        else
            in.takeIf(u'+');
        if (in.takeDigits(exponent))
            text += exponent;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        return value;
    // Out of range: tiny numbers read as 0, huge ones saturate.
    if (text.contains("e-"))
        return 0;
    return text.startsWith('-') ? -HUGE_VAL : HUGE_VAL;
}

} // namespace

double Val(const QString& text)
{
    NumberReader in(text);
    if (in.takeIf(u'&')) {
        if (in.takeIf(u'H', u'h'))
            return radixNumber(in, 16);
        if (in.takeIf(u'O', u'o'))
            return radixNumber(in, 8);
        return 0;
    }
    return decimalNumber(in);
}

long long RoundHalfEven(double value)
{
    constexpr double kLimit = 9.2e18; // inside long long, so the cast below is defined
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return std::numeric_limits<long long>::max();
    if (value <= -kLimit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(std::nearbyint(value)); // default mode: ties to even
}

long long ValWhole(const QString& text)
{
    return RoundHalfEven(Val(text));
}

QString PluralS(long long n)
{
    return n < 2 ? QString() : QStringLiteral("s");
}

QString TrimSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

QString TrimAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

namespace {

// The control characters (category Cc) are exactly these two ranges.
bool isControl(QChar ch)
{
    const char16_t u = ch.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

} // namespace

bool HasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isControl);
}

QString PrintableText(QString text, QChar by)
{
    // Most texts hold none and go back unchanged, without a copy.
    if (!HasControlCharacter(text))
        return text;
    for (QChar& ch : text)
        if (isControl(ch))
            ch = by;
    return text;
}

QString StripTrailingSlash(const QString& text)
{
    const QString trimmed = TrimSpaces(text);
    return trimmed.endsWith(u'/') ? trimmed.chopped(1) : trimmed;
}

QString StripExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QLocale UserLocale()
{
    // Read once: lists format a date and a size for each of thousands of rows.
    static const QLocale locale = [] {
        const QLocale system = QLocale::system();
        return system.language() == QLocale::C ? QLocale(QLocale::French, QLocale::France) : system;
    }();
    return locale;
}

} // namespace sauvnet
