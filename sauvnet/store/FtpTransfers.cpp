// Upload and download streams of FtpSession: libcurl gets whole buffers, the caller's
// callback hears of every 128-byte chunk the server has.
#include "store/ChunkMeter.h"
#include "store/FtpRequest.h"
#include "store/LineMonitor.h"
#include "store/RatePacer.h"
#include "store/RemoteUrl.h"

#include <QIODevice>

namespace sauvnet {

// The gauge hears of the bytes the server acknowledged, not of those handed to the
// kernel, and the data connection closes only once they all are.
bool FtpSession::upload(const QString& path, QIODevice& source, const ChunkFn& onChunk, bool append)
{
    m_transferred = 0;
    qint64 acknowledged = 0;
    ChunkMeter meter(onChunk);
    Request request;
    request.url = FileUrl(m_base, path);
    // Not told to libcurl, which would close the data connection after the last byte
    // without asking for more: the end is ours to decide, once the line is clear.
    const qint64 size = source.isSequential() ? -1 : source.size() - source.pos();
    request.append = append;
    request.read = [&](char* buffer, size_t bufferSize) -> size_t {
        LineMonitor& line = *request.line;
        const qint64 n = line.excused([&] { return source.read(buffer, static_cast<qint64>(bufferSize)); });
        const bool shrank = n == 0 && size >= 0 && m_transferred != size;
        if (n < 0 || shrank || (n == 0 && !line.drain()))
            return kReadAbort;
        m_transferred += n;
        return static_cast<size_t>(n);
    };
    request.acknowledged = [&](qint64 more) {
        acknowledged += more;
        return meter.add(more);
    };
    // Once the server confirmed, it holds every byte, whatever the kernel last said.
    return concluded(perform(request) && meter.add(m_transferred - acknowledged) && meter.finish());
}

bool FtpSession::download(const QString& path, QIODevice& target, qint64 totalSize, const ChunkFn& onChunk, qint64 from)
{
    m_transferred = 0;
    const qint64 expectedSize = totalSize < 0 ? -1 : totalSize - from;
    ChunkMeter meter(onChunk);
    RatePacer pacer(m_options);
    Request request;
    request.url = FileUrl(m_base, path);
    request.resumeFrom = from;
    request.write = [&](const char* data, size_t size) {
        const qint64 n = static_cast<qint64>(size);
        // A server sending more than it announced is stopped before the excess is written.
        if (expectedSize >= 0 && n > expectedSize - m_transferred)
            return false;
        if (target.write(data, n) != n || !meter.add(n))
            return false;
        m_transferred += n;
        return request.line->excused([&] { return pacer.pace(m_transferred); });
    };
    const bool whole = performDownload(request) && meter.finish();
    if (whole && expectedSize >= 0 && m_transferred != expectedSize)
        m_failure = {FtpFailure::SizeChanged, {}, {}, {}};
    return concluded(whole && (expectedSize < 0 || m_transferred == expectedSize));
}

// A server that denies SIZE answers the one libcurl asks before RETR with 550, as for a
// missing file: once it is known to, downloads go without, resumed by a REST of our own.
bool FtpSession::performDownload(Request& request)
{
    const bool retry = !m_deniesFileInfo;
    if (perform(downloadCommands(request)))
        return true;
    if (!retry || request.moved || m_lastReply != 550)
        return false;
    m_deniesFileInfo = true;
    return perform(downloadCommands(request));
}

FtpSession::Request& FtpSession::downloadCommands(Request& request) const
{
    request.preQuote.clear();
    if (m_deniesFileInfo && request.resumeFrom > 0)
        request.preQuote = {"REST " + QByteArray::number(request.resumeFrom)};
    return request;
}

std::optional<QByteArray> FtpSession::head(const QString& path, qint64 bytes)
{
    QByteArray got;
    Request request;
    request.url = FileUrl(m_base, path);
    request.lastByte = bytes - 1;
    request.write = [&](const char* data, size_t size) {
        got.append(data, qsizetype(std::min<qint64>(qint64(size), bytes - got.size())));
        return true;
    };
    if (!perform(request))
        return std::nullopt;
    return got;
}

} // namespace sauvnet
