#include "store/CurlHandles.h"

#include <curl/curl.h>
#include <optional>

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

void CurlMultiCleanup::operator()(void* multi) const
{
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

CurlMulti NewCurlMulti()
{
    if (!curlStarted())
        return nullptr;
    return CurlMulti(curl_multi_init());
}

int CurlPerform(void* multi, void* easy)
{
    constexpr int kLongestSleepMs = 5;
    auto* m = static_cast<CURLM*>(multi);
    if (curl_multi_add_handle(m, static_cast<CURL*>(easy)) != CURLM_OK)
        return CURLE_FAILED_INIT;
    std::optional<CURLcode> result;
    for (int running = 1; !result;) {
        if (curl_multi_perform(m, &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(m, &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                result = message->data.result;
        if (!result && running == 0)
            result = CURLE_FAILED_INIT; // ended without a word: never taken for a success
        else if (!result && curl_multi_poll(m, nullptr, 0, kLongestSleepMs, nullptr) != CURLM_OK)
            result = CURLE_OUT_OF_MEMORY;
    }
    curl_multi_remove_handle(m, static_cast<CURL*>(easy));
    return *result;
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
