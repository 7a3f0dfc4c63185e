#pragma once

#include <QFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sauvnet {

// A FIFO put where a file is expected: a reader that opens it the ordinary way waits for
// a writer for ever.
inline bool MakeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Runs `read` on this thread; true when it returns before the deadline. Past the
// deadline a watchdog opens the FIFO's writing end once, which frees a reader stuck in
// its open (it then reads an empty file), so that the test ends, with false.
inline bool ReturnsDespiteFifo(const QString& fifo, const std::function<void()>& read,
                               std::chrono::seconds deadline = std::chrono::seconds(10))
{
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (ended.wait_for(lock, deadline, [&] { return finished; }))
            return;
        released = true;
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    });
    read();
    {
        const std::lock_guard lock(mutex);
        finished = true;
    }
    ended.notify_one();
    watchdog.join();
    return !released;
}

} // namespace sauvnet
