#pragma once

#include <QString>
#include <QtGlobal>

namespace sauvnet {

// An archive file opened for reading by position: threads reading different members share
// the one descriptor, with no position of its own to guard.
class ArchiveBytes {
public:
    ArchiveBytes() = default;
    ~ArchiveBytes();
    ArchiveBytes(const ArchiveBytes&) = delete;
    ArchiveBytes& operator=(const ArchiveBytes&) = delete;

    bool open(const QString& path);
    quint64 size() const { return m_size; }
    // Where members' data must end: the central directory's start, once it is known.
    quint64 dataEnd() const { return m_dataEnd; }
    void setDataEnd(quint64 end) { m_dataEnd = end; }
    // Exactly size bytes from offset, or false.
    bool readAt(quint64 offset, char* data, qint64 size) const;

private:
    int m_fd = -1;
    quint64 m_size = 0;
    quint64 m_dataEnd = 0;
};

} // namespace sauvnet
