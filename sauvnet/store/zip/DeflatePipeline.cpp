#include "store/zip/DeflatePipeline.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <libdeflate.h>
#include <mutex>
#include <unistd.h>
#include <zlib.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace sauvnet {

namespace {

constexpr qint64 kDictionaryBytes = 32 * 1024;
// Plain bytes in flight (each held once read and once deflated): two whole files of the
// largest size taken whole keep two cores busy, and memory stays small.
constexpr qint64 kWindowBytes = 16 * 1024 * 1024;
// Pieces in flight: small files would otherwise queue by thousands within the window,
// each with its own buffer, and all the cores are kept busy well before.
constexpr std::size_t kWindowPieces = 256;

// The pieces' buffers (up to twice 8 MB) are made and freed on several threads. glibc
// would raise its mmap threshold after the first frees and keep later buffers in its
// per-thread heaps, scattered: the resident size doubled. Large buffers are handed back
// to the system as they are freed instead.
void returnLargeBuffersToTheSystem()
{
#ifdef __GLIBC__
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, 1024 * 1024); });
#endif
}

} // namespace

// One worker's compressors, made once and reused for every piece.
struct DeflatePipeline::Compressors {
    z_stream stream{};
    bool zlibReady = false;
    libdeflate_compressor* whole = nullptr;

    explicit Compressors(int level) : whole(libdeflate_alloc_compressor(level))
    {
        // memLevel 9: larger blocks, as the usual zip tools write them, for the same size.
        zlibReady = deflateInit2(&stream, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Compressors()
    {
        if (zlibReady)
            deflateEnd(&stream);
        libdeflate_free_compressor(whole);
    }
    Compressors(const Compressors&) = delete;
    Compressors& operator=(const Compressors&) = delete;
};

namespace {

// The piece and the bytes before it that prime the dictionary, read as the file was
// listed: a file that shrank since is no longer the one to archive.
bool readSpan(const ListedFile& listed, qint64 from, qint64 length, QByteArray& bytes, int& error)
{
    const int fd = OpenListed(listed);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bytes.resize(length);
    const bool read = ReadListed(fd, listed, from, bytes.data(), length, error);
    ::close(fd);
    return read;
}

bool deflatePiece(z_stream& s, const QByteArray& span, qint64 primed, bool last, QByteArray& out)
{
    if (deflateReset(&s) != Z_OK
        || (primed > 0
            && deflateSetDictionary(&s, reinterpret_cast<const Bytef*>(span.constData()), uInt(primed)) != Z_OK))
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
    out.squeeze(); // queued pieces hold what they need, not the worst case
    return true;
}

// Deflate's stored blocks: a header byte (final or not), the length and its complement,
// the bytes. An empty file is one empty final block.
void storeBlocks(const char* plain, qint64 size, bool last, QByteArray& out)
{
    constexpr qint64 kMaxBlock = 65535;
    const qint64 blocks = std::max<qint64>(1, (size + kMaxBlock - 1) / kMaxBlock);
    out.resize(qsizetype(size + 5 * blocks));
    char* at = out.data();
    for (qint64 done = 0, block = 0; block < blocks; ++block) {
        const auto length = std::uint16_t(std::min(kMaxBlock, size - done));
        const std::uint16_t complement = ~length;
        *at++ = char(last && block + 1 == blocks ? 1 : 0);
        for (const std::uint16_t value : {length, complement}) {
            *at++ = char(value & 0xff);
            *at++ = char(value >> 8);
        }
        std::memcpy(at, plain + done, length);
        at += length;
        done += length;
    }
}

bool deflateWhole(libdeflate_compressor* compressor, const QByteArray& plain, QByteArray& out)
{
    if (!compressor)
        return false;
    out.resize(qsizetype(libdeflate_deflate_compress_bound(compressor, std::size_t(plain.size()))));
    const std::size_t packed = libdeflate_deflate_compress(compressor, plain.constData(), std::size_t(plain.size()),
                                                           out.data(), std::size_t(out.size()));
    out.resize(qsizetype(packed));
    out.squeeze();
    return packed > 0;
}

} // namespace

DeflatePipeline::DeflatePipeline(QList<File> files, int level, int workers) : m_files(std::move(files)), m_level(level)
{
    returnLargeBuffersToTheSystem();
    plan();
    for (int i = 0; i < std::max(1, workers); ++i)
        m_workers.emplace_back([this] { work(); });
}

void DeflatePipeline::plan()
{
    const Sizes pieces = sizes;
    const auto inPieces = [&pieces](const File& file) { return file.listed->size > pieces.whole || file.store; };
    std::size_t count = 0;
    for (const File& file : m_files)
        count += inPieces(file)
                     ? std::size_t(std::max<qint64>(1, (file.listed->size + pieces.piece - 1) / pieces.piece))
                     : 1;
    m_tasks.reserve(count);
    for (int i = 0; i < m_files.size(); ++i) {
        const qint64 size = m_files[i].listed->size;
        const bool store = m_files[i].store;
        if (!inPieces(m_files[i])) {
            m_tasks.push_back({0, size, i, true, true, false});
            continue;
        }
        for (qint64 offset = 0; offset < size || offset == 0; offset += pieces.piece) {
            const qint64 length = std::min(pieces.piece, size - offset);
            m_tasks.push_back({offset, length, i, false, offset + length >= size, store});
        }
    }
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
    // The next piece in order always may start when nothing is out, however large it is.
    m_changed.wait(lock, [this] {
        return m_stop || m_nextTask >= m_tasks.size() || m_nextTask == m_nextTaken
               || (m_bytesOut + m_tasks[m_nextTask].length <= kWindowBytes && m_nextTask - m_nextTaken < kWindowPieces);
    });
    if (m_stop || m_nextTask >= m_tasks.size())
        return false;
    m_bytesOut += m_tasks[m_nextTask].length;
    task = m_nextTask++;
    return true;
}

void DeflatePipeline::work()
{
    Compressors compressors(m_level);
    std::size_t task = 0;
    while (claim(task)) {
        Piece piece = pack(m_tasks[task], compressors);
        {
            const std::lock_guard lock(m_mutex);
            m_done.emplace(task, std::move(piece));
        }
        m_changed.notify_all();
    }
}

DeflatePipeline::Piece DeflatePipeline::pack(const Task& task, Compressors& compressors) const
{
    Piece piece;
    piece.last = task.last;
    piece.plainSize = task.length;
    const qint64 primed = task.store ? 0 : std::min(task.offset, kDictionaryBytes);
    QByteArray span;
    if (!readSpan(*m_files[task.file].listed, task.offset - primed, primed + task.length, span, piece.error)) {
        piece.ok = false;
        return piece;
    }
    if (task.store)
        storeBlocks(span.constData(), task.length, task.last, piece.packed);
    else
        piece.ok = task.whole ? deflateWhole(compressors.whole, span, piece.packed)
                              : compressors.zlibReady
                                    && deflatePiece(compressors.stream, span, primed, task.last, piece.packed);
    if (!piece.ok)
        piece.error = ENOMEM; // read, not deflated: the compressors are out of memory
    if (piece.ok)
        piece.crc = libdeflate_crc32(0, span.constData() + primed, std::size_t(task.length));
    return piece;
}

DeflatePipeline::Piece DeflatePipeline::take(int file)
{
    std::unique_lock lock(m_mutex);
    if (m_nextTaken >= m_tasks.size() || m_tasks[m_nextTaken].file != file)
        return Piece{{}, 0, 0, true, false, EINVAL};
    m_changed.wait(lock, [this] { return m_done.count(m_nextTaken) != 0; });
    auto found = m_done.find(m_nextTaken);
    Piece piece = std::move(found->second);
    m_done.erase(found);
    m_bytesOut -= m_tasks[m_nextTaken].length;
    ++m_nextTaken;
    lock.unlock();
    m_changed.notify_all();
    return piece;
}

} // namespace sauvnet
