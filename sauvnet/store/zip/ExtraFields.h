#pragma once

#include "store/zip/ZipFormat.h"

#include <QtGlobal>
#include <functional>

namespace sauvnet {

// Little-endian integer of `bytes` bytes (at most 8).
quint64 LittleEndian(const char* at, int bytes);

// Calls take(id, field, size) for each extra field in data; false when a field overruns
// the space, or take refused one.
bool ForEachExtraField(const char* data, qint64 length,
                       const std::function<bool(quint16 id, const char* field, qint64 size)>& take);

// The strength byte of an AES extra field (3 for AES-256); 0 when the field is not one.
int AesFieldStrength(const char* field, qint64 size);

} // namespace sauvnet
