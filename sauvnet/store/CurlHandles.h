#pragma once

#include <QByteArray>
#include <QList>
#include <memory>

struct curl_slist;

namespace sauvnet {

// libcurl's handles, each freed by its owner; curl.h stays out of the session's header.

struct CurlEasyCleanup {
    void operator()(void* easy) const; // sends QUIT on a logged-in connection
};
using CurlEasy = std::unique_ptr<void, CurlEasyCleanup>;

// A new easy handle; libcurl's global state is set up before the first one of the program,
// whichever thread asks first. Null when libcurl cannot start.
CurlEasy NewCurlEasy();

struct CurlSlistFree {
    void operator()(curl_slist* list) const;
};
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistFree>;

// The commands as libcurl's list, in order; null when one could not be added.
CurlSlist NewCurlSlist(const QList<QByteArray>& commands);

} // namespace sauvnet
