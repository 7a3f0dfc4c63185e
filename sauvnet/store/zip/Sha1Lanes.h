#pragma once

#include <QByteArray>
#include <cstdint>

namespace sauvnet::sha1_lanes {

constexpr int kLanes = 4;
constexpr int kDigestBytes = 20;

// Whether the processor has the SHA instructions this path needs.
bool Available();

// The first kLanes * kDigestBytes bytes of PBKDF2-HMAC-SHA1(password, salt, rounds). The
// four output blocks are independent chains, hashed side by side so that each one runs in
// the gaps of the others' rounds. The salt is at most 51 bytes. Only where available().
void Pbkdf2(const QByteArray& password, const std::uint8_t* salt, int saltBytes, int rounds, std::uint8_t* out);

} // namespace sauvnet::sha1_lanes
