#include "store/zip/AesKeyPool.h"

#include <QCryptographicHash>
#include <algorithm>
#include <openssl/crypto.h>
#include <optional>
#include <vector>

namespace sauvnet {

namespace {

// Keys derived while writing, for the archive test: those of one password (by its digest),
// found by salt. A dossier of more members than this is tested with keys derived again past
// the limit. Kept flat (about 80 bytes a member) and sorted once the test asks; the room is
// reserved at once, so that no copy of a key is left behind by a move.
class RememberedKeys {
public:
    static constexpr std::size_t kMaxKeys = 65536;

    static RememberedKeys& instance()
    {
        static RememberedKeys keys;
        return keys;
    }

    void remember(const QByteArray& digest, const AesKeys::Salt& salt, const AesKeys& keys)
    {
        const std::lock_guard lock(m_mutex);
        if (digest != m_digest) {
            forgetLocked();
            m_digest = digest;
        }
        if (m_keys.size() >= kMaxKeys)
            return;
        m_keys.reserve(kMaxKeys);
        m_keys.push_back({salt, keys});
        m_sorted = false;
    }

    std::optional<AesKeys> recall(const QByteArray& digest, const AesKeys::Salt& salt)
    {
        const std::lock_guard lock(m_mutex);
        if (digest != m_digest)
            return std::nullopt;
        if (!m_sorted)
            std::sort(m_keys.begin(), m_keys.end(), bySalt);
        m_sorted = true;
        const auto found = std::lower_bound(m_keys.begin(), m_keys.end(), Entry{salt, {}}, bySalt);
        if (found == m_keys.end() || found->salt != salt)
            return std::nullopt;
        return found->keys;
    }

    void forget()
    {
        const std::lock_guard lock(m_mutex);
        forgetLocked();
    }

private:
    struct Entry {
        AesKeys::Salt salt;
        AesKeys keys;
    };
    std::mutex m_mutex;
    QByteArray m_digest;
    std::vector<Entry> m_keys;
    bool m_sorted = true;

    static bool bySalt(const Entry& a, const Entry& b) { return a.salt < b.salt; }

    void forgetLocked()
    {
        for (Entry& entry : m_keys)
            entry.keys.wipe();
        m_keys = {};
        m_digest.clear();
    }
};

} // namespace

AesKeyPool::AesKeyPool(const QByteArray& password, int workers, Remember remember)
    : m_password(password), m_passwordDigest(QCryptographicHash::hash(password, QCryptographicHash::Sha256)),
      m_remember(remember)
{
    for (int i = 0; i < std::max(1, workers); ++i)
        m_workers.emplace_back([this] { work(); });
}

AesKeyPool::~AesKeyPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    for (Job& job : m_jobs)
        job.keys.wipe();
    OPENSSL_cleanse(m_password.data(), std::size_t(m_password.size()));
}

int AesKeyPool::add(const AesKeys::Salt& salt)
{
    int ticket = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({salt, {}, false, false});
        ticket = int(m_first + m_jobs.size() - 1);
    }
    m_changed.notify_all();
    return ticket;
}

AesKeys AesKeyPool::take(int ticket)
{
    std::unique_lock lock(m_mutex);
    Job& taking = job(std::size_t(ticket));
    m_changed.wait(lock, [&taking] { return taking.done; });
    const AesKeys keys = taking.keys;
    taking.keys.wipe();
    taking.taken = true;
    while (!m_jobs.empty() && m_jobs.front().taken) {
        m_jobs.pop_front();
        ++m_first;
    }
    return keys;
}

// Keys already known are recalled; the others are derived together.
void AesKeyPool::derive(const AesKeys::Salt* salts, int count, AesKeys* keys) const
{
    AesKeys::Salt missing[kAesKeysAtOnce] = {};
    int where[kAesKeysAtOnce] = {};
    int unknown = 0;
    for (int i = 0; i < count; ++i) {
        // A writing pool's salts are new: only a reading pool may find them there.
        const std::optional<AesKeys> known =
            m_remember == Remember::No ? RememberedKeys::instance().recall(m_passwordDigest, salts[i]) : std::nullopt;
        if (known)
            keys[i] = *known;
        else {
            missing[unknown] = salts[i];
            where[unknown++] = i;
        }
    }
    AesKeys derived[kAesKeysAtOnce];
    DeriveAesKeys(m_password, missing, unknown, derived);
    for (int i = 0; i < unknown; ++i) {
        keys[where[i]] = derived[i];
        if (m_remember == Remember::Yes)
            RememberedKeys::instance().remember(m_passwordDigest, missing[i], derived[i]);
        derived[i].wipe();
    }
}

void AesKeyPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_next < m_first + m_jobs.size(); });
        if (m_stop)
            return;
        const std::size_t first = m_next;
        const int count = int(std::min<std::size_t>(kAesKeysAtOnce, m_first + m_jobs.size() - first));
        m_next += std::size_t(count);
        AesKeys::Salt salts[kAesKeysAtOnce] = {};
        for (int i = 0; i < count; ++i)
            salts[i] = job(first + std::size_t(i)).salt;
        lock.unlock();
        AesKeys keys[kAesKeysAtOnce];
        derive(salts, count, keys);
        lock.lock();
        // Jobs not done yet stay at the front: first is still held.
        for (int i = 0; i < count; ++i) {
            job(first + std::size_t(i)).keys = keys[i];
            job(first + std::size_t(i)).done = true;
            keys[i].wipe();
        }
        m_changed.notify_all();
    }
}

void ForgetRememberedAesKeys()
{
    RememberedKeys::instance().forget();
}

} // namespace sauvnet
