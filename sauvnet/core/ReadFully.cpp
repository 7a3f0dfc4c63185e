/*
 * Fills a buffer from a fixed file offset with pread, looping until the requested count is read,
 * the file ends, or a real error occurs.
 */
#include "core/ReadFully.h"

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace sauvnet {

qint64 ReadFullyAt(int fd, char* data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, std::size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace sauvnet
