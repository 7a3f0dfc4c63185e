#include "store/SessionSockets.h"

#include <algorithm>
#include <curl/curl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace sauvnet {

namespace {

// The first probe of a silent connection, then one every interval: well within the
// minutes after which home routers and mobile networks drop an idle connection.
constexpr long kKeepIdleSeconds = 30;
constexpr long kKeepIntervalSeconds = 15;

int onOpened(void* sockets, curl_socket_t fd, curlsocktype)
{
    static_cast<SessionSockets*>(sockets)->opened(fd);
    return CURL_SOCKOPT_OK;
}

int onClose(void* sockets, curl_socket_t fd)
{
    return static_cast<SessionSockets*>(sockets)->close(fd);
}

} // namespace

void SessionSockets::attach(void* curl)
{
    CURL* c = static_cast<CURL*>(curl);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, onOpened);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, onClose);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPIDLE, kKeepIdleSeconds);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPINTVL, kKeepIntervalSeconds);
}

qint64 SessionSockets::unacknowledged() const
{
    qint64 total = 0;
    for (const int fd : m_open) {
        int queued = 0;
        if (ioctl(fd, SIOCOUTQ, &queued) == 0 && queued > 0)
            total += queued;
    }
    return total;
}

int SessionSockets::close(int fd)
{
    m_open.erase(std::remove(m_open.begin(), m_open.end(), fd), m_open.end());
    return ::close(fd);
}

} // namespace sauvnet
