#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace sauvnet {

// An entry's name as libzip reads it: UTF-8 when the entry says so (nullopt when it is
// not), else the Unicode name of its 0x7075 extra field when that one matches, else UTF-8
// when the bytes are valid as such, else code page 437.
std::optional<QString> EntryName(const QByteArray& raw, bool flaggedUtf8, const QByteArray& unicodeField);

} // namespace sauvnet
