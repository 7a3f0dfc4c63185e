#pragma once

#include "store/zip/ZipReader.h"

namespace sauvnet {

class ArchiveBytes;

// Whether ReadAes takes this member: AES-256 over stored or deflated data.
bool ReadsAes(const ZipReader::Member& member);

// Reads such members one after another while their keys are derived ahead on `workers`
// threads (a derivation costs more than a small member's data). Each member's verifier
// tells a wrong password (WrongPassword), its authentication code a damaged or altered
// member (CannotDecompress), and MemberDecode checks the rest. The first failure stops the
// reading and is returned.
ZipStatus ReadAes(const ArchiveBytes& archive, const ZipReader::Members& members, const QByteArray& password,
                  const ZipReader::OutputFor& outputFor, ProgressMeter& meter, quint64 wholeBytes, int workers);

// Tries the password on these members' verifiers: WrongPassword, CannotDecompress or Ok.
ZipStatus CheckAesPassword(const ArchiveBytes& archive, const ZipReader::Members& members, const QByteArray& password);

} // namespace sauvnet
