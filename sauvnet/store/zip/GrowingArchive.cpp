/*
 * Lets a reader thread follow an archive file while a writer thread is still producing it, with
 * all shared state under one mutex. The writer hands over its descriptor with opened, raises the
 * final mark with finalUpTo as bytes stop changing, and ends with committed or failed; each of
 * these calls wakes every waiting reader. read blocks until the final mark passes the requested
 * offset or the writing ends, then reads the final bytes by position. GrowingArchiveDevice wraps
 * read for an upload, keeping its own offset and asking again after each short wait.
 */
#include "store/zip/GrowingArchive.h"

#include "core/ReadFully.h"

#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace sauvnet {

GrowingArchive::~GrowingArchive()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void GrowingArchive::opened(int fd)
{
    const std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        ::close(m_fd);
    // The reader keeps a descriptor of its own, separate from the writer's fd. A newly opened file
    // starts with nothing final.
    m_fd = ::dup(fd);
    if (m_fd < 0)
        m_state = State::Failed;
    m_final = 0;
    m_changed.notify_all();
}

void GrowingArchive::finalUpTo(qint64 size)
{
    const std::lock_guard lock(m_mutex);
    // The mark never moves back: a smaller size reported after a larger one is ignored.
    m_final = std::max(m_final, size);
    m_changed.notify_all();
}

void GrowingArchive::committed(qint64 size)
{
    const std::lock_guard lock(m_mutex);
    // Committing while already Failed, or at a size below bytes already said to be final, ends in
    // Failed instead.
    if (m_state == State::Writing && size >= m_final) {
        m_final = size;
        m_state = State::Complete;
    } else {
        m_state = State::Failed;
    }
    m_changed.notify_all();
}

void GrowingArchive::failed()
{
    const std::lock_guard lock(m_mutex);
    m_state = State::Failed;
    m_changed.notify_all();
}

qint64 GrowingArchive::read(qint64 offset, char* data, qint64 size, int waitMs)
{
    std::unique_lock lock(m_mutex);
    const auto ready = [&] { return m_state != State::Writing || m_final > offset; };
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(waitMs), ready))
        return kWaitLonger;
    if (m_state == State::Failed || m_fd < 0)
        return -1;
    // Example: with the final mark at 1000, offset 900 and size 4096, this reads 100 bytes.
    const qint64 n = std::min(size, m_final - offset);
    if (n <= 0)
        return 0; // complete, and offset at or past its end
    const int fd = m_fd;
    // Only bytes below m_final are read here, and those never change again.
    lock.unlock(); // final bytes do not change: read them without holding up the writer
    return ReadFullyAt(fd, data, n, offset) == n ? n : -1;
}

qint64 GrowingArchive::completeSize() const
{
    const std::lock_guard lock(m_mutex);
    return m_state == State::Complete ? m_final : -1;
}

bool GrowingArchive::hasFailed() const
{
    const std::lock_guard lock(m_mutex);
    return m_state == State::Failed;
}

GrowingArchiveDevice::GrowingArchiveDevice(GrowingArchive& archive, std::function<void()> whileWaiting)
    : m_archive(archive), m_whileWaiting(std::move(whileWaiting))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool GrowingArchiveDevice::seek(qint64 offset)
{
    if (offset < 0)
        return false;
    m_offset = offset;
    return true;
}

qint64 GrowingArchiveDevice::readData(char* data, qint64 maxSize)
{
    constexpr int kWaitMs = 20;
    for (;;) {
        const qint64 n = m_archive.read(m_offset, data, maxSize, kWaitMs);
        if (n != GrowingArchive::kWaitLonger) {
            // A -1 leaves the offset where it was, so a failed read does not move the position.
            m_offset += std::max<qint64>(n, 0);
            return n;
        }
        if (m_whileWaiting)
            m_whileWaiting();
    }
}

} // namespace sauvnet
