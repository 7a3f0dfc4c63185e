#pragma once

#include "store/zip/MemberSeal.h"
#include "store/zip/MemberSource.h"

#include <QByteArray>
#include <memory>

namespace sauvnet {

// A member stored as it is: exactly the listed size, enciphered here when a seal is given
// (the traditional cipher's check byte is the high byte of the file's CRC, read in a first
// pass). The file must still be as listed after its last byte (ListedFile.h), and give the
// same CRC as in the first pass, or the member fails rather than entering the archive torn.
class StoredMember : public MemberSource {
public:
    // fault keeps why the member could not be read; listed must outlive the source.
    StoredMember(const ListedFile& listed, std::unique_ptr<MemberSeal> seal, ZipFault& fault)
        : m_listed(listed), m_seal(std::move(seal)), m_fault(fault)
    {
    }
    ~StoredMember() override;
    StoredMember(const StoredMember&) = delete;
    StoredMember& operator=(const StoredMember&) = delete;

    bool open() override;
    qint64 read(char* data, qint64 max) override;
    std::uint32_t crc() const override { return m_crc; }

private:
    const ListedFile& m_listed;
    std::unique_ptr<MemberSeal> m_seal;
    ZipFault& m_fault;
    int m_fd = -1;
    qint64 m_done = 0;
    std::uint32_t m_crc = 0;
    std::uint32_t m_expectedCrc = 0;
    QByteArray m_opening;
    qsizetype m_openingAt = 0;

    qint64 readFile(char* data, qint64 max);
    bool failed(int error);
};

} // namespace sauvnet
