/*
 * Tests that every way of deriving AES keys, one salt or several at once or through AesKeyPool,
 * gives the same cipher, MAC and verifier bytes as DeriveAesKeysGeneric. A second test checks that
 * NewAesSalt gives no repeated salt.
 */
#include "store/zip/AesKeys.h"
#include "store/zip/AesKeyPool.h"

#include <QSet>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// A fixed salt for a number, so the expected and the derived keys can be made from one input.
AesKeys::Salt saltNumber(int n)
{
    AesKeys::Salt salt{};
    for (std::size_t i = 0; i < salt.size(); ++i)
        salt[i] = std::uint8_t(n * 53 + int(i) * 7);
    return salt;
}

bool same(const AesKeys& a, const AesKeys& b)
{
    return a.cipher == b.cipher && a.mac == b.mac && a.verifier == b.verifier;
}

} // namespace

// Every fast path (SHA instructions, 512-bit vectors, several salts at once, the pool)
// gives OpenSSL's keys, whatever the password's length: one past a SHA-1 block is hashed.
TEST(AesKeys, EveryPathGivesTheGenericKeys)
{
    // The lengths sit around SHA-1's 64-byte block: 55 is the longest message that fits one block
    // with its padding, 64 fills a block exactly, and 200 spans several.
    for (const int length : {0, 1, 9, 20, 55, 63, 64, 65, 200}) {
        SCOPED_TRACE(length);
        QByteArray password(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            password[i] = char(0x80 + i * 37);
        // Every batch size from one up to the most salts derived together.
        for (int count = 1; count <= kAesKeysAtOnce; ++count) {
            AesKeys::Salt salts[kAesKeysAtOnce];
            AesKeys keys[kAesKeysAtOnce];
            for (int i = 0; i < count; ++i)
                salts[i] = saltNumber(length + i);
            DeriveAesKeys(password, salts, count, keys);
            for (int i = 0; i < count; ++i) {
                const AesKeys expected = DeriveAesKeysGeneric(password, salts[i]);
                EXPECT_TRUE(same(keys[i], expected)) << count << " at once, salt " << i;
                EXPECT_TRUE(same(DeriveAesKeys(password, salts[i]), expected)) << "alone, salt " << i;
            }
        }
        AesKeyPool pool(password, 2);
        QList<int> tickets;
        for (int i = 0; i < 9; ++i)
            tickets.append(pool.add(saltNumber(i)));
        // Keys are taken in the reverse order of their tickets, so each ticket must give back its
        // own salt's keys.
        for (int i = 8; i >= 0; --i)
            EXPECT_TRUE(same(pool.take(tickets[i]), DeriveAesKeysGeneric(password, saltNumber(i)))) << "pool " << i;
    }
}

TEST(AesKeys, SaltsAreNeverRepeated)
{
    QSet<QByteArray> seen;
    for (int i = 0; i < 1000; ++i) {
        const AesKeys::Salt salt = NewAesSalt();
        seen.insert(QByteArray(reinterpret_cast<const char*>(salt.data()), qsizetype(salt.size())));
    }
    // 1000 distinct entries means that no salt came out twice.
    EXPECT_EQ(seen.size(), 1000);
}

} // namespace sauvnet
