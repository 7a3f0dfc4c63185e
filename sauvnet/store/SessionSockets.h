#pragma once

#include <QtGlobal>
#include <vector>

namespace sauvnet {

// The sockets libcurl keeps open for one session (control and data connections). The
// kernel holds what was written to them until the server acknowledges it, on a slow line
// for many seconds (Linux grows a send buffer to megabytes): only the kernel can tell how
// much of an upload the server really has. Outlives the handles that use it: libcurl
// closes its sockets through it until the last one goes.
class SessionSockets {
public:
    SessionSockets() = default;
    SessionSockets(const SessionSockets&) = delete;
    SessionSockets& operator=(const SessionSockets&) = delete;

    // Has the easy handle report its sockets here, and probe idle connections (TCP
    // keepalive): a router that forgets a connection silent for minutes, as the control
    // connection is during a long upload, would otherwise lose the final reply.
    void attach(void* curl);
    // Bytes written to the sockets that the server has not acknowledged yet.
    qint64 unacknowledged() const;

    // libcurl's news of a socket it opened, or closes.
    void opened(int fd) { m_open.push_back(fd); }
    int close(int fd);

private:
    std::vector<int> m_open;
};

} // namespace sauvnet
