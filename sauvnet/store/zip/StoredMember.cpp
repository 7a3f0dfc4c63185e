#include "store/zip/StoredMember.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <zip.h>

namespace sauvnet {

StoredMember::~StoredMember()
{
    close();
}

bool StoredMember::failed(int error)
{
    NoteReadFault(m_fault, m_listed, error);
    return false;
}

bool StoredMember::open()
{
    close();
    m_done = 0;
    m_fd = OpenListed(m_listed);
    return m_fd >= 0 || failed(errno);
}

void StoredMember::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

qint64 StoredMember::read(char* data, qint64 max)
{
    const qint64 n = std::min(max, m_listed.size - m_done);
    int error = 0;
    if (n > 0 && !ReadListed(m_fd, m_listed, m_done, data, n, error)) {
        failed(error);
        return -1;
    }
    m_done += n;
    if (n == 0 && !m_listed.unchanged()) {
        failed(kFileChanged);
        return -1;
    }
    return n;
}

struct StoredMemberCallback {
    static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* member = static_cast<StoredMember*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN: return member->open() ? 0 : -1;
        case ZIP_SOURCE_READ: return member->read(static_cast<char*>(data), qint64(length));
        case ZIP_SOURCE_CLOSE: member->close(); return 0;
        case ZIP_SOURCE_STAT:
            if (length < sizeof(zip_stat_t))
                return -1;
            stat(*member, *static_cast<zip_stat_t*>(data));
            return sizeof(zip_stat_t);
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
            if (length < sizeof(zip_file_attributes_t))
                return -1;
            SetMemberAttributes(member->m_listed, *static_cast<zip_file_attributes_t*>(data));
            return sizeof(zip_file_attributes_t);
        case ZIP_SOURCE_ERROR: return ReadErrorData(data, length);
        case ZIP_SOURCE_FREE: delete member; return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES,
                                                  -1);
        default: return -1;
        }
    }

    static void stat(const StoredMember& member, zip_stat_t& st)
    {
        zip_stat_init(&st);
        st.valid =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
        st.size = st.comp_size = zip_uint64_t(member.m_listed.size);
        st.comp_method = ZIP_CM_STORE;
        st.encryption_method = ZIP_EM_NONE;
        st.mtime = time_t(member.m_listed.mtime);
    }
};

zip_source* StoredMember::makeSource(zip* archive, StoredMember* member)
{
    zip_source* source = zip_source_function(archive, &StoredMemberCallback::call, member);
    if (!source)
        delete member;
    return source;
}

} // namespace sauvnet
