#pragma once

#include <QtGlobal>

namespace sauvnet {

// Record signatures, flags and ids of the zip format, shared by its writer and readers.
constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kEntrySignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kEnd64Signature = 0x06064b50;
constexpr quint32 kLocator64Signature = 0x07064b50;
constexpr quint16 kEncryptedFlag = 0x0001;
constexpr quint16 kUtf8Flag = 0x0800;
constexpr quint16 kAesMethod = 99;
constexpr quint16 kZip64Field = 0x0001;
constexpr quint16 kAesExtraField = 0x9901;

} // namespace sauvnet
