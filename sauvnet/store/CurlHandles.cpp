#include "store/CurlHandles.h"

#include <curl/curl.h>

namespace sauvnet {

namespace {

// curl_easy_init would set the global state up by itself, but not safely from two threads
// at once. It is never torn down: a session may still be closing when the program ends.
bool curlStarted()
{
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return started;
}

} // namespace

void CurlEasyCleanup::operator()(void* easy) const
{
    curl_easy_cleanup(static_cast<CURL*>(easy));
}

CurlEasy NewCurlEasy()
{
    if (!curlStarted())
        return nullptr;
    return CurlEasy(curl_easy_init());
}

void CurlSlistFree::operator()(curl_slist* list) const
{
    curl_slist_free_all(list);
}

CurlSlist NewCurlSlist(const QList<QByteArray>& commands)
{
    CurlSlist list;
    for (const QByteArray& command : commands) {
        // Appending returns the list's head, or null and leaves the list to its owner.
        curl_slist* head = curl_slist_append(list.get(), command.constData());
        if (!head)
            return nullptr;
        if (head != list.get())
            list.reset(head); // the first command starts the list
    }
    return list;
}

} // namespace sauvnet
