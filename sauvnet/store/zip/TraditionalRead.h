#pragma once

#include "store/zip/ZipReader.h"

struct zip;

namespace sauvnet {

// Whether ReadTraditional takes this member: traditional cipher over stored or deflated data.
bool ReadsTraditionally(const ZipReader::Member& member);

// Reads such a member by decrypting its raw bytes with the table cipher and inflating them
// here, several times faster than libzip's own layers; checks the same things (password
// check byte, every byte inflated, declared size, CRC) with the same outcomes. A deflated
// member of up to wholeBytes is inflated in one call by libdeflate (several times faster
// than zlib's stream, holding it twice in memory); a larger one streams through zlib.
ZipStatus ReadTraditional(zip* archive, const ZipReader::Member& member, const QByteArray& password,
                          const ZipReader::Sink& sink, ProgressMeter& meter, quint64 wholeBytes);

} // namespace sauvnet
