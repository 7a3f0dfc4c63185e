#pragma once

#include <QByteArray>

namespace sauvnet {

// Has every TLS handshake of the libcurl handle write the public key its server showed
// into *presented, as "sha256//<base64>" (libcurl's pinned-key form), whether or not an
// authority vouches for it: what a first use records and what a refusal shows. False when
// the handle's TLS library gives no access to it; verification is unchanged either way.
bool CaptureServerKeys(void* curl, QByteArray* presented);

} // namespace sauvnet
