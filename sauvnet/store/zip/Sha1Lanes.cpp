#include "store/zip/Sha1Lanes.h"

#include "store/zip/HmacPads.h"

#include <cstring>
#include <openssl/crypto.h>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define SAUVNET_SHA_LANES 1
#define SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))
#endif

namespace sauvnet::sha1_lanes {

#ifdef SAUVNET_SHA_LANES

namespace {

constexpr int kBlockBytes = 64;
// The message after the 64-byte key block is 20 bytes (a digest, or salt and block number
// for a 16-byte salt): its length in bits, as the padding ends.
constexpr int kDigestMessageBits = (kBlockBytes + kDigestBytes) * 8;

// A and B to D in lanes 3 to 0 of one register, as the instructions take them; E in lane 3
// of another whose other lanes stay zero.
struct State {
    __m128i abcd;
    __m128i e;
};

using Block = __m128i[4];

SHA_TARGET __m128i byteSwapMask()
{
    return _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
}

SHA_TARGET State initialState()
{
    return {_mm_set_epi32(0x67452301, int(0xEFCDAB89), int(0x98BADCFE), 0x10325476),
            _mm_set_epi32(int(0xC3D2E1F0), 0, 0, 0)};
}

SHA_TARGET void loadBlock(const std::uint8_t* bytes, Block& w)
{
    for (int i = 0; i < 4; ++i)
        w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i)), byteSwapMask());
}

// The padded block holding a 20-byte digest: its words are the state's own.
SHA_TARGET void digestBlock(const State& s, Block& w)
{
    w[0] = s.abcd;
    w[1] = _mm_or_si128(s.e, _mm_set_epi32(0, int(0x80000000), 0, 0));
    w[2] = _mm_setzero_si128();
    w[3] = _mm_set_epi32(0, 0, 0, kDigestMessageBits);
}

// Four rounds of every lane; the message schedule of later groups is made on the way.
template <int N, int G>
SHA_TARGET inline void roundGroup(__m128i* abcd, __m128i* e0, __m128i* e1, Block* w)
{
#pragma GCC unroll 4
    for (int l = 0; l < N; ++l) {
        __m128i& in = (G % 2) ? e1[l] : e0[l];
        __m128i& out = (G % 2) ? e0[l] : e1[l];
        if constexpr (G == 0)
            in = _mm_add_epi32(in, w[l][0]);
        else
            in = _mm_sha1nexte_epu32(in, w[l][G % 4]);
        out = abcd[l];
        if constexpr (G >= 3 && G <= 18)
            w[l][(G + 1) % 4] = _mm_sha1msg2_epu32(w[l][(G + 1) % 4], w[l][G % 4]);
        abcd[l] = _mm_sha1rnds4_epu32(abcd[l], in, G / 5);
        if constexpr (G >= 1 && G <= 16)
            w[l][(G + 3) % 4] = _mm_sha1msg1_epu32(w[l][(G + 3) % 4], w[l][G % 4]);
        if constexpr (G >= 2 && G <= 17)
            w[l][(G + 2) % 4] = _mm_xor_si128(w[l][(G + 2) % 4], w[l][G % 4]);
    }
}

template <int N, int... G>
SHA_TARGET inline void allGroups(__m128i* abcd, __m128i* e0, __m128i* e1, Block* w, std::integer_sequence<int, G...>)
{
    (roundGroup<N, G>(abcd, e0, e1, w), ...);
}

// One block into each of N states; the blocks are used up.
template <int N>
SHA_TARGET inline void compress(State* s, Block* w)
{
    __m128i abcd[N], e0[N], e1[N];
    for (int l = 0; l < N; ++l) {
        abcd[l] = s[l].abcd;
        e0[l] = s[l].e;
    }
    allGroups<N>(abcd, e0, e1, w, std::make_integer_sequence<int, 20>());
    for (int l = 0; l < N; ++l) {
        s[l].e = _mm_sha1nexte_epu32(e0[l], s[l].e);
        s[l].abcd = _mm_add_epi32(abcd[l], s[l].abcd);
    }
}

SHA_TARGET void storeDigest(const State& s, std::uint8_t* out)
{
    std::uint8_t words[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words), _mm_shuffle_epi8(s.abcd, byteSwapMask()));
    std::memcpy(out, words, 16);
    const auto e = std::uint32_t(_mm_extract_epi32(s.e, 3));
    out[16] = std::uint8_t(e >> 24);
    out[17] = std::uint8_t(e >> 16);
    out[18] = std::uint8_t(e >> 8);
    out[19] = std::uint8_t(e);
}

// The HMAC's inner and outer states after their key blocks.
SHA_TARGET void keyStates(const QByteArray& password, State& inner, State& outer)
{
    const HmacPads pads(password);
    Block w[1];
    for (const auto& [pad, s] : {std::pair(&pads.inner, &inner), std::pair(&pads.outer, &outer)}) {
        *s = initialState();
        loadBlock(pad->data(), w[0]);
        compress<1>(s, w);
    }
    OPENSSL_cleanse(w, sizeof w);
}

// The padded block of salt and block number (counted from 1).
void firstBlock(const std::uint8_t* salt, int saltBytes, int number, std::uint8_t* block)
{
    std::memset(block, 0, kBlockBytes);
    std::memcpy(block, salt, std::size_t(saltBytes));
    block[saltBytes + 3] = std::uint8_t(number);
    block[saltBytes + 4] = 0x80;
    const int bits = (kBlockBytes + saltBytes + 4) * 8;
    block[62] = std::uint8_t(bits >> 8);
    block[63] = std::uint8_t(bits);
}

SHA_TARGET void hmacLanes(const State& inner, const State& outer, State* s, Block* w)
{
    for (int l = 0; l < kLanes; ++l)
        s[l] = inner;
    compress<kLanes>(s, w);
    for (int l = 0; l < kLanes; ++l) {
        digestBlock(s[l], w[l]);
        s[l] = outer;
    }
    compress<kLanes>(s, w);
}

} // namespace

bool Available()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool vectors = (c & bit_SSSE3) && (c & bit_SSE4_1);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    return vectors && (b & bit_SHA);
}

SHA_TARGET void Pbkdf2(const QByteArray& password, const std::uint8_t* salt, int saltBytes, int rounds,
                       std::uint8_t* out)
{
    State inner{}, outer{};
    keyStates(password, inner, outer);
    State s[kLanes], sum[kLanes];
    Block w[kLanes];
    std::uint8_t block[kBlockBytes];
    for (int l = 0; l < kLanes; ++l) {
        firstBlock(salt, saltBytes, l + 1, block);
        loadBlock(block, w[l]);
    }
    hmacLanes(inner, outer, s, w);
    for (int l = 0; l < kLanes; ++l)
        sum[l] = s[l];
    for (int round = 1; round < rounds; ++round) {
        for (int l = 0; l < kLanes; ++l)
            digestBlock(s[l], w[l]);
        hmacLanes(inner, outer, s, w);
        for (int l = 0; l < kLanes; ++l) {
            sum[l].abcd = _mm_xor_si128(sum[l].abcd, s[l].abcd);
            sum[l].e = _mm_xor_si128(sum[l].e, s[l].e);
        }
    }
    for (int l = 0; l < kLanes; ++l)
        storeDigest(sum[l], out + l * kDigestBytes);
    OPENSSL_cleanse(sum, sizeof sum);
    OPENSSL_cleanse(s, sizeof s);
    OPENSSL_cleanse(w, sizeof w);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
}

#else

bool Available()
{
    return false;
}

void Pbkdf2(const QByteArray&, const std::uint8_t*, int, int, std::uint8_t*) {}

#endif

} // namespace sauvnet::sha1_lanes
