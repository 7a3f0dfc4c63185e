#pragma once

#include "store/zip/ListedFile.h"

struct zip_source;
struct zip;

namespace sauvnet {

// A member stored as it is, its bytes read here for libzip to encipher: exactly the listed
// size, and the file must still be as listed after its last byte (ListedFile.h), or the
// member fails rather than entering the archive torn.
class StoredMember {
public:
    // fault keeps why the member could not be read; listed must outlive the source.
    StoredMember(const ListedFile& listed, ZipFault& fault) : m_listed(listed), m_fault(fault) {}
    ~StoredMember();
    StoredMember(const StoredMember&) = delete;
    StoredMember& operator=(const StoredMember&) = delete;

    // A libzip source over this member; the archive frees the source, the source frees
    // this object.
    static zip_source* makeSource(zip* archive, StoredMember* member);

private:
    const ListedFile& m_listed;
    ZipFault& m_fault;
    int m_fd = -1;
    qint64 m_done = 0;

    friend struct StoredMemberCallback;
    bool open();
    void close();
    qint64 read(char* data, qint64 max);
    bool failed(int error);
};

} // namespace sauvnet
