/*
 * Helpers for ZIP headers: decoding little-endian numbers and walking an extra-field block's
 * records (id, size, data).
 */
#include "store/zip/ExtraFields.h"

namespace sauvnet {

quint64 LittleEndian(const char* at, int bytes)
{
    quint64 value = 0;
    // Built from the last byte down, so at[0] is least significant; the bytes 0x34, 0x12 give
    // 0x1234.
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | quint8(at[i]);
    return value;
}

bool ForEachExtraField(const char* data, qint64 length,
                       const std::function<bool(quint16 id, const char* field, qint64 size)>& take)
{
    qint64 at = 0;
    while (at + 4 <= length) {
        const auto id = quint16(LittleEndian(data + at, 2));
        const auto size = qint64(LittleEndian(data + at + 2, 2));
        if (at + 4 + size > length || !take(id, data + at + 4, size))
            return false;
        at += 4 + size;
    }
    // Leftover bytes too few for a record header (1 to 3) also count as an overrun.
    return at == length;
}

int AesFieldStrength(const char* field, qint64 size)
{
    constexpr qint64 kFieldBytes = 7; // version, "AE", strength, real method
    // The version in bytes 0..1 is not checked; byte 4 is returned as the strength.
    if (size < kFieldBytes || field[2] != 'A' || field[3] != 'E')
        return 0;
    return quint8(field[4]);
}

} // namespace sauvnet
