#pragma once

#include <QByteArray>
#include <QString>

namespace sauvnet {

class GrowingArchive;

// A new archive written front to back into a temporary file beside its path (owner-only,
// as a whole dossier is in it), renamed over the path only once complete and removed on
// any other way out. A member's header is rewritten once its data is written, so only the
// bytes before the member being written are final: growing, when given, hears how far,
// so that an upload can send them meanwhile.
class ArchiveFile {
public:
    ArchiveFile(const QString& path, GrowingArchive* growing);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Each false on failure, with error() set.
    bool begin();
    bool append(const char* data, qint64 size);
    bool append(const QByteArray& bytes) { return append(bytes.constData(), bytes.size()); }
    // Overwrites bytes appended since the last settle().
    bool rewrite(qint64 at, const QByteArray& bytes);
    // What was appended so far will not change any more.
    bool settle();
    bool commit();

    qint64 size() const { return m_end; }
    // The system's errno of the first failure.
    int error() const { return m_error; }

private:
    QByteArray m_path;
    QByteArray m_temporary;
    GrowingArchive* m_growing;
    int m_fd = -1;
    int m_error = 0;
    qint64 m_end = 0;     // bytes appended, buffered ones included
    qint64 m_settled = 0; // bytes that will not change
    qint64 m_told = 0;    // bytes growing was told are final
    QByteArray m_buffer;  // the last bytes appended, from m_end - m_buffer.size()

    bool fail();
    bool writeAt(const char* data, qint64 size, qint64 at);
    bool flush();
    void tellFinal();
    void discard();
};

} // namespace sauvnet
