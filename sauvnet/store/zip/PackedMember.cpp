#include "store/zip/PackedMember.h"

#include <QFile>
#include <cstring>
#include <libdeflate.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

namespace sauvnet {

namespace {

bool fileCrc(const QString& path, qint64 size, quint32& crc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    std::uint32_t value = 0;
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(buffer.data(), std::min<qint64>(buffer.size(), size - done));
        if (n <= 0)
            return false;
        value = libdeflate_crc32(value, buffer.constData(), std::size_t(n));
        done += n;
    }
    crc = value;
    return true;
}

} // namespace

PackedMember::PackedMember(DeflatePipeline& pipeline, int pipelineFile, const QString& path,
                           std::unique_ptr<MemberSeal> seal)
    : m_pipeline(pipeline), m_file(pipelineFile), m_path(path), m_seal(std::move(seal)),
      m_method(m_seal ? m_seal->method() : ZIP_EM_NONE)
{
    m_size = pipeline.size(pipelineFile);
    struct stat sb {};
    if (::stat(QFile::encodeName(path).constData(), &sb) == 0) {
        m_mtime = sb.st_mtime;
        m_mtimeNs = sb.st_mtim.tv_nsec;
        m_mode = sb.st_mode;
    }
}

// A file written to while it was read enters the archive as neither version: its size or
// time tells, once its last piece is read.
bool PackedMember::changedSinceListed() const
{
    struct stat sb {};
    return ::stat(QFile::encodeName(m_path).constData(), &sb) != 0 || sb.st_size != m_size || sb.st_mtime != m_mtime
           || sb.st_mtim.tv_nsec != m_mtimeNs;
}

bool PackedMember::open()
{
    if (!m_seal)
        return true;
    if (m_seal->needsCrc() && !fileCrc(m_path, m_size, m_expectedCrc))
        return false;
    m_pending = m_seal->opening(m_expectedCrc);
    m_pendingAt = 0;
    return !m_pending.isEmpty();
}

bool PackedMember::refill()
{
    DeflatePipeline::Piece piece = m_pipeline.take(m_file);
    if (!piece.ok)
        return false;
    m_crc = quint32(crc32_combine(m_crc, piece.crc, piece.plainSize));
    m_plainDone += piece.plainSize;
    if (piece.last) {
        m_finished = true;
        if (m_plainDone != m_size || (m_seal && m_seal->needsCrc() && m_crc != m_expectedCrc) || changedSinceListed())
            return false;
    }
    if (m_seal && !m_seal->seal(piece.packed.data(), piece.packed.size()))
        return false;
    if (m_seal && piece.last && !m_seal->closing(piece.packed))
        return false;
    m_pending = std::move(piece.packed);
    m_pendingAt = 0;
    return true;
}

qint64 PackedMember::read(char* data, qint64 max)
{
    qint64 done = 0;
    while (done < max) {
        if (m_pendingAt >= m_pending.size()) {
            if (m_finished)
                break;
            if (!refill())
                return -1;
            continue;
        }
        const qint64 n = std::min<qint64>(max - done, m_pending.size() - m_pendingAt);
        std::memcpy(data + done, m_pending.constData() + m_pendingAt, std::size_t(n));
        m_pendingAt += n;
        done += n;
    }
    return done;
}

struct PackedMemberCallback {
    static void stat(const PackedMember& member, zip_stat_t& st)
    {
        zip_stat_init(&st);
        st.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
        st.size = zip_uint64_t(member.m_size);
        st.comp_method = ZIP_CM_DEFLATE;
        st.encryption_method = member.m_method;
        st.mtime = time_t(member.m_mtime);
        if (member.m_finished) {
            st.valid |= ZIP_STAT_CRC;
            st.crc = member.m_crc;
        }
    }

    static void attributes(const PackedMember& member, zip_file_attributes_t& attributes)
    {
        zip_file_attributes_init(&attributes);
        attributes.valid = ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
        attributes.host_system = ZIP_OPSYS_UNIX;
        attributes.external_file_attributes = (member.m_mode << 16) | ((member.m_mode & S_IWUSR) ? 0 : 1);
    }

    static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* member = static_cast<PackedMember*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN: return member->open() ? 0 : fail(member);
        case ZIP_SOURCE_READ: {
            const qint64 n = member->read(static_cast<char*>(data), qint64(length));
            return n < 0 ? fail(member) : n;
        }
        case ZIP_SOURCE_CLOSE: member->release(); return 0;
        case ZIP_SOURCE_STAT:
            if (length < sizeof(zip_stat_t))
                return -1;
            stat(*member, *static_cast<zip_stat_t*>(data));
            return sizeof(zip_stat_t);
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
            if (length < sizeof(zip_file_attributes_t))
                return -1;
            attributes(*member, *static_cast<zip_file_attributes_t*>(data));
            return sizeof(zip_file_attributes_t);
        case ZIP_SOURCE_ERROR: return errorData(*member, data, length);
        case ZIP_SOURCE_FREE: delete member; return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_GET_FILE_ATTRIBUTES,
                                                  -1);
        default: return -1;
        }
    }

    static zip_int64_t fail(PackedMember* member)
    {
        member->m_error = ZIP_ER_READ;
        return -1;
    }

    static zip_int64_t errorData(const PackedMember& member, void* data, zip_uint64_t length)
    {
        zip_error_t error;
        zip_error_init_with_code(&error, member.m_error ? member.m_error : ZIP_ER_READ);
        const zip_int64_t n = zip_error_to_data(&error, data, length);
        zip_error_fini(&error);
        return n;
    }
};

zip_source* PackedMember::makeSource(zip* archive, PackedMember* member)
{
    zip_source* source = zip_source_function(archive, &PackedMemberCallback::call, member);
    if (!source)
        delete member;
    return source;
}

} // namespace sauvnet
