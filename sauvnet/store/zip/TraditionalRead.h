#pragma once

#include "store/zip/ZipReader.h"

namespace sauvnet {

class ArchiveBytes;

// Whether ReadTraditional takes this member: traditional cipher over stored or deflated data.
bool ReadsTraditionally(const ZipReader::Member& member);

// Reads such members by decrypting their raw bytes with the table cipher and inflating them
// here, several times faster than libzip's own layers; checks the same things (password
// check byte, every byte inflated, declared size, CRC) with the same outcomes. Up to
// TraditionalCipher::kMaxLanes members are read side by side so that their ciphers share
// one loop; each member's output gets its bytes in order and is closed once it is whole.
// A deflated member of up to wholeBytes is inflated in one call by libdeflate (several
// times faster than zlib's stream; each member being read holds its packed bytes, and one
// at a time its plain bytes); a larger one streams through zlib. The first failure stops
// the reading and is returned.
ZipStatus ReadTraditional(const ArchiveBytes& archive, const ZipReader::Members& members, const QByteArray& password,
                          const ZipReader::OutputFor& outputFor, ProgressMeter& meter, quint64 wholeBytes);

// Tries the password on one such member's check byte: Ok, WrongPassword or CannotDecompress.
ZipStatus CheckTraditionalPassword(const ArchiveBytes& archive, const ZipReader::Member& member,
                                   const QByteArray& password);

} // namespace sauvnet
