/*
 * Converts between Windows-1252 bytes and QString at one character per byte. Only 0x80-0x9F go
 * through the kHigh table; every other byte maps to the code point of the same value, and back.
 */
#include "core/Codec.h"

#include <array>

namespace sauvnet {

namespace {
// Windows-1252 0x80-0x9F; the five unassigned bytes map to the C1 control of the same
// value so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString FromAnsi(QByteArrayView bytes)
{
    // One QChar per byte, so the output is sized once and filled in place.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    // 0x80 becomes U+20AC, 0x81 becomes U+0081, and 0xE9 stays U+00E9.
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray ToAnsi(const QString& text)
{
    // One byte per UTF-16 unit, so a character outside the BMP takes two bytes, each a '?'.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Any character Windows-1252 cannot hold, such as U+0100, is written as '?'.
        unsigned char b = '?';
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            b = static_cast<unsigned char>(u);
        } else {
            // Linear search of the 32 entries. U+0081 is found at index 1 and written back as
            // 0x81, which keeps the byte round trip.
            for (int i = 0; i < 32; ++i)
                if (kHigh[i] == u) {
                    b = static_cast<unsigned char>(0x80 + i);
                    break;
                }
        }
        *dst++ = static_cast<char>(b);
    }
    return out;
}

} // namespace sauvnet
