#include "store/zip/AesKeyPool.h"

#include <QCryptographicHash>
#include <openssl/crypto.h>
#include <optional>
#include <unordered_map>

namespace sauvnet {

namespace {

// Keys derived while writing, for the archive test: found by password digest and salt. A
// dossier of more members than this is tested with keys derived again past the limit.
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
        if (m_keys.size() >= kMaxKeys)
            return;
        m_keys.insert_or_assign(key(digest, salt), keys);
    }

    std::optional<AesKeys> recall(const QByteArray& digest, const AesKeys::Salt& salt)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_keys.find(key(digest, salt));
        if (found == m_keys.end())
            return std::nullopt;
        return found->second;
    }

    void forget()
    {
        const std::lock_guard lock(m_mutex);
        for (auto& [name, keys] : m_keys)
            keys.wipe();
        m_keys.clear();
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::string, AesKeys> m_keys;

    static std::string key(const QByteArray& digest, const AesKeys::Salt& salt)
    {
        std::string name(digest.constData(), std::size_t(digest.size()));
        name.append(reinterpret_cast<const char*>(salt.data()), salt.size());
        return name;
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
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back({salt, {}, false});
    }
    m_changed.notify_all();
    return int(m_jobs.size() - 1);
}

AesKeys AesKeyPool::take(int ticket)
{
    std::unique_lock lock(m_mutex);
    Job& job = m_jobs[std::size_t(ticket)];
    m_changed.wait(lock, [&job] { return job.done; });
    const AesKeys keys = job.keys;
    job.keys.wipe();
    return keys;
}

AesKeys AesKeyPool::derive(const AesKeys::Salt& salt) const
{
    if (const std::optional<AesKeys> known = RememberedKeys::instance().recall(m_passwordDigest, salt))
        return *known;
    const AesKeys keys = DeriveAesKeys(m_password, salt);
    if (m_remember == Remember::Yes)
        RememberedKeys::instance().remember(m_passwordDigest, salt, keys);
    return keys;
}

void AesKeyPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_next < m_jobs.size(); });
        if (m_stop)
            return;
        Job& job = m_jobs[m_next++];
        const AesKeys::Salt salt = job.salt;
        lock.unlock();
        const AesKeys keys = derive(salt);
        lock.lock();
        job.keys = keys;
        job.done = true;
        m_changed.notify_all();
    }
}

void ForgetRememberedAesKeys()
{
    RememberedKeys::instance().forget();
}

} // namespace sauvnet
