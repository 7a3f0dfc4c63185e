#include "store/zip/DeflatePipeline.h"

#include <QFile>
#include <algorithm>
#include <zlib.h>

namespace sauvnet {

namespace {

constexpr qint64 kPieceBytes = 512 * 1024;
constexpr qint64 kDictionaryBytes = 32 * 1024;
constexpr std::size_t kPiecesPerWorker = 4;

} // namespace

struct DeflatePipeline::Deflater {
    z_stream stream{};
    bool ready = false;
    explicit Deflater(int level)
    {
        ready = deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater()
    {
        if (ready)
            deflateEnd(&stream);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

namespace {

// The piece and the bytes before it that prime the dictionary, read as the file was
// listed: a file that shrank since is no longer the one to archive.
bool readSpan(const QString& path, qint64 from, qint64 length, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(from))
        return false;
    bytes.resize(length);
    qint64 done = 0;
    while (done < length) {
        const qint64 n = file.read(bytes.data() + done, length - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool deflatePiece(DeflatePipeline::Deflater& deflater, const QByteArray& span, qint64 primed, bool last,
                  QByteArray& out)
{
    z_stream& s = deflater.stream;
    if (primed > 0 && deflateSetDictionary(&s, reinterpret_cast<const Bytef*>(span.constData()), uInt(primed)) != Z_OK)
        return false;
    const qint64 length = span.size() - primed;
    out.resize(qsizetype(deflateBound(&s, uLong(length)) + 16));
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(span.constData() + primed));
    s.avail_in = uInt(length);
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    const int result = deflate(&s, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (result != (last ? Z_STREAM_END : Z_OK) || s.avail_in != 0)
        return false;
    out.resize(out.size() - qsizetype(s.avail_out));
    return true;
}

} // namespace

DeflatePipeline::DeflatePipeline(QList<File> files, int level, int workers)
    : m_files(std::move(files)), m_level(level), m_window(std::size_t(std::max(1, workers)) * kPiecesPerWorker)
{
    for (int i = 0; i < m_files.size(); ++i) {
        const qint64 size = m_files[i].size;
        qint64 offset = 0;
        do {
            const qint64 length = std::min(kPieceBytes, size - offset);
            m_tasks.push_back({i, offset, length, offset + length >= size});
            offset += length;
        } while (offset < size);
    }
    for (int i = 0; i < std::max(1, workers); ++i)
        m_workers.emplace_back([this] { work(); });
}

DeflatePipeline::~DeflatePipeline()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

bool DeflatePipeline::claim(std::size_t& task)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock,
                   [this] { return m_stop || m_nextTask >= m_tasks.size() || m_nextTask < m_nextTaken + m_window; });
    if (m_stop || m_nextTask >= m_tasks.size())
        return false;
    task = m_nextTask++;
    return true;
}

void DeflatePipeline::work()
{
    Deflater deflater(m_level);
    std::size_t task = 0;
    while (claim(task)) {
        Piece piece = pack(m_tasks[task], deflater);
        {
            const std::lock_guard lock(m_mutex);
            m_done.emplace(task, std::move(piece));
        }
        m_changed.notify_all();
    }
}

DeflatePipeline::Piece DeflatePipeline::pack(const Task& task, Deflater& deflater) const
{
    Piece piece;
    piece.last = task.last;
    piece.plainSize = task.length;
    const qint64 primed = std::min(task.offset, kDictionaryBytes);
    QByteArray span;
    piece.ok = deflater.ready && deflateReset(&deflater.stream) == Z_OK
               && readSpan(m_files[task.file].path, task.offset - primed, primed + task.length, span)
               && deflatePiece(deflater, span, primed, task.last, piece.packed);
    if (piece.ok)
        piece.crc =
            std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(span.constData() + primed), uInt(task.length)));
    return piece;
}

DeflatePipeline::Piece DeflatePipeline::take(int file)
{
    std::unique_lock lock(m_mutex);
    if (m_nextTaken >= m_tasks.size() || m_tasks[m_nextTaken].file != file)
        return Piece{{}, 0, 0, true, false};
    m_changed.wait(lock, [this] { return m_done.count(m_nextTaken) != 0; });
    auto found = m_done.find(m_nextTaken);
    Piece piece = std::move(found->second);
    m_done.erase(found);
    ++m_nextTaken;
    lock.unlock();
    m_changed.notify_all();
    return piece;
}

} // namespace sauvnet
