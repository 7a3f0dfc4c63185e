#pragma once

#include <QIODevice>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace sauvnet {

// An archive being written, readable on another thread as far as its bytes are final, so
// that an upload can follow the compression instead of waiting for its end. The writer
// (the archive file's source) tells how far the bytes will not change any more; a reader
// gets those bytes, waits for more, and sees the end of a complete archive or the failure
// of the writing.
class GrowingArchive {
public:
    GrowingArchive() = default;
    GrowingArchive(const GrowingArchive&) = delete;
    GrowingArchive& operator=(const GrowingArchive&) = delete;
    ~GrowingArchive();

    // Writer's side.
    void opened(int fd);
    void finalUpTo(qint64 size);
    void committed(qint64 size);
    // The writing failed, or went back over bytes already said to be final.
    void failed();

    // Reader's side. Up to size bytes from offset once they are final: 0 at the end of a
    // complete archive, -1 once the writing failed, and kWaitLonger after waitMs without
    // news, so that the caller can keep its window alive and ask again.
    static constexpr qint64 kWaitLonger = -2;
    qint64 read(qint64 offset, char* data, qint64 size, int waitMs);
    // The archive's size once it is complete, -1 before.
    qint64 completeSize() const;
    bool hasFailed() const;

private:
    enum class State { Writing, Complete, Failed };
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_fd = -1; // a reader's own copy of the writer's descriptor
    qint64 m_final = 0;
    State m_state = State::Writing;
};

// The growing archive as a device for an upload: a read waits, running whileWaiting
// between two short waits, until bytes are final; it ends at the complete archive's end,
// and fails once the writing failed. It seeks, so that a cut upload can go on.
class GrowingArchiveDevice : public QIODevice {
public:
    GrowingArchiveDevice(GrowingArchive& archive, std::function<void()> whileWaiting);
    bool isSequential() const override { return true; }
    bool seek(qint64 offset) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    GrowingArchive& m_archive;
    std::function<void()> m_whileWaiting;
    qint64 m_offset = 0;
};

} // namespace sauvnet
