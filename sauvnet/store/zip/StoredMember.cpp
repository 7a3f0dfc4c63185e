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

void StoredMember::fillStat(zip_stat_t& st) const
{
    zip_stat_init(&st);
    st.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
    st.size = st.comp_size = zip_uint64_t(m_listed.size);
    st.comp_method = ZIP_CM_STORE;
    st.encryption_method = ZIP_EM_NONE;
    st.mtime = time_t(m_listed.mtime);
}

} // namespace sauvnet
