#pragma once

#include "store/zip/AesKeys.h"

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace sauvnet {

// Derives members' keys on several threads ahead of the one that writes or reads them: a
// derivation costs far more than the data of a small member, so one after another they
// would leave the other cores idle. Keys are taken in any order, each once.
//
// A writing pool remembers the keys it derived for the archive test that follows in the
// same process (the derivation is deterministic: the same password and salt give the same
// keys); every pool looks there first.
class AesKeyPool {
public:
    enum class Remember { No, Yes };
    AesKeyPool(const QByteArray& password, int workers, Remember remember = Remember::No);
    ~AesKeyPool();
    AesKeyPool(const AesKeyPool&) = delete;
    AesKeyPool& operator=(const AesKeyPool&) = delete;

    // The ticket with which take() gets this salt's keys.
    int add(const AesKeys::Salt& salt);
    // Blocks until that salt's keys are derived; the pool then forgets them.
    AesKeys take(int ticket);

private:
    struct Job {
        AesKeys::Salt salt{};
        AesKeys keys;
        bool done = false;
        bool taken = false;
    };

    QByteArray m_password;
    QByteArray m_passwordDigest;
    Remember m_remember;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Jobs from ticket m_first on: taken ones leave the front, so that a pool holds the
    // members in flight, not every member of the archive.
    std::deque<Job> m_jobs;
    std::size_t m_first = 0;
    std::size_t m_next = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;

    Job& job(std::size_t ticket) { return m_jobs[ticket - m_first]; }
    void work();
    void derive(const AesKeys::Salt* salts, int count, AesKeys* keys) const;
};

// Forgets every key that writing pools remembered.
void ForgetRememberedAesKeys();

} // namespace sauvnet
