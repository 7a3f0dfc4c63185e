#include "store/zip/TraditionalCipher.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <vector>

namespace sauvnet {

// Members decrypted side by side must each come out exactly as alone, whatever their
// lengths: lanes end at different bytes and the rest go on with fewer lanes.
TEST(TraditionalCipher, MembersDecryptedSideBySideMatchEachAlone)
{
    const std::vector<std::vector<qint64>> laneSets{{0}, {1}, {5, 0, 3}, {4096, 4096}, {17, 70000, 1, 9000}};
    QRandomGenerator random(3);
    for (const std::vector<qint64>& sizes : laneSets) {
        SCOPED_TRACE(sizes.size());
        std::vector<QByteArray> plain;
        std::vector<QByteArray> sealed;
        std::vector<TraditionalCipher> ciphers;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const QByteArray password = "Cle" + QByteArray::number(qulonglong(i));
            QByteArray bytes(sizes[i], Qt::Uninitialized);
            for (char& c : bytes)
                c = char(random.bounded(256));
            plain.push_back(bytes);
            TraditionalCipher(password).encrypt(bytes.data(), bytes.size());
            sealed.push_back(bytes);
            ciphers.emplace_back(password);
        }
        std::vector<TraditionalCipher::Lane> lanes;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            lanes.push_back({&ciphers[i], sealed[i].data(), sealed[i].size()});
        TraditionalCipher::decryptSideBySide(lanes);
        for (std::size_t i = 0; i < sizes.size(); ++i)
            EXPECT_EQ(sealed[i], plain[i]) << "lane " << i;
        // The keys went on from where each lane stopped: the next bytes decrypt too.
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            TraditionalCipher alone("Cle" + QByteArray::number(qulonglong(i)));
            QByteArray more = plain[i] + "suite";
            alone.encrypt(more.data(), more.size());
            QByteArray tail = more.mid(plain[i].size());
            ciphers[i].decrypt(tail.data(), tail.size());
            EXPECT_EQ(tail, QByteArray("suite")) << "lane " << i;
        }
    }
}

} // namespace sauvnet
