#pragma once

#include <QByteArray>
#include <cstdint>

namespace sauvnet::sha1_wide {

// Derivations made at once: four output blocks each, sixteen chains in all.
constexpr int kDerivations = 4;
constexpr int kSaltBytes = 16;
constexpr int kOutputBytes = 80;

// Whether the processor has the 512-bit vector instructions this path needs.
bool Available();

// The first kOutputBytes bytes of PBKDF2-HMAC-SHA1(password, salt, rounds) for kDerivations
// salts of one password. Every chain is one lane of a 512-bit register, so one pass of
// SHA-1's rounds advances all sixteen: several times the processor's SHA instructions,
// which take one chain at a time. Only where available().
void Pbkdf2(const QByteArray& password, const std::uint8_t (*salts)[kSaltBytes], int rounds,
            std::uint8_t (*out)[kOutputBytes]);

} // namespace sauvnet::sha1_wide
