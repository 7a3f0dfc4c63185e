#pragma once

#include "store/zip/MemberSource.h"

namespace sauvnet {

// A member stored as it is, its bytes read here for libzip to encipher: exactly the listed
// size, and the file must still be as listed after its last byte (ListedFile.h), or the
// member fails rather than entering the archive torn.
class StoredMember : public MemberSource {
public:
    // fault keeps why the member could not be read; listed must outlive the source.
    StoredMember(const ListedFile& listed, ZipFault& fault) : m_listed(listed), m_fault(fault) {}
    ~StoredMember() override;
    StoredMember(const StoredMember&) = delete;
    StoredMember& operator=(const StoredMember&) = delete;

private:
    const ListedFile& m_listed;
    ZipFault& m_fault;
    int m_fd = -1;
    qint64 m_done = 0;

    bool open() override;
    void close() override;
    qint64 read(char* data, qint64 max) override;
    void fillStat(zip_stat& st) const override;
    const ListedFile& listed() const override { return m_listed; }
    bool failed(int error);
};

} // namespace sauvnet
