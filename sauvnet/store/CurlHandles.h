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

struct CurlMultiCleanup {
    void operator()(void* multi) const; // sends QUIT on the logged-in connections it keeps
};
using CurlMulti = std::unique_ptr<void, CurlMultiCleanup>;

// A new multi handle, to run an easy handle's transfers and keep its connection between
// them; null when libcurl cannot start.
CurlMulti NewCurlMulti();

// One transfer of easy through multi, as curl_easy_perform runs it, with libcurl's result
// code. It never sleeps more than a few milliseconds at a time: libcurl 7.88 can leave a
// transfer between two steps with nothing to wake it (a passive data connection asked
// for on a reused connection in the same folder), and curl_easy_perform then waits a
// whole second.
int CurlPerform(void* multi, void* easy);

struct CurlSlistFree {
    void operator()(curl_slist* list) const;
};
using CurlSlist = std::unique_ptr<curl_slist, CurlSlistFree>;

// The commands as libcurl's list, in order; null when one could not be added.
CurlSlist NewCurlSlist(const QList<QByteArray>& commands);

} // namespace sauvnet
