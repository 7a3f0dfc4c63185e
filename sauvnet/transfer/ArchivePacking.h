#pragma once

#include "store/zip/GrowingArchive.h"
#include "store/zip/ZipArchive.h"

#include <QString>
#include <atomic>
#include <functional>
#include <future>

namespace sauvnet {

struct RunState;

// The dossier packed into Temp.zip on a thread of its own, then read back as a restore
// would (ZipVerify), while the window goes on: the upload reads the archive as it grows.
// The object waits for the thread when it goes.
class ArchivePacking {
public:
    explicit ArchivePacking(const RunState& state);
    ArchivePacking(const ArchivePacking&) = delete;
    ArchivePacking& operator=(const ArchivePacking&) = delete;
    ~ArchivePacking();

    GrowingArchive& archive() { return m_archive; }
    int percent() const { return m_percent; }
    bool packed() const { return m_packed; }
    // Stops the packing, or its test, at the next step: nothing is left to send it to.
    void abort()
    {
        m_abortedWhilePacking = !m_packed && !m_archive.hasFailed();
        m_aborted = true;
    }

    // Each waits, running whileWaiting between two short waits.
    // Until the archive has final bytes to send, or its packing ended.
    void waitForBytes(const std::function<void()>& whileWaiting);
    // The packing's outcome: Ok when a non-empty, readable archive is there.
    const ZipAddResult& result(const std::function<void()>& whileWaiting);
    // Whether the archive was packed and passed its read-back test.
    bool passed(const std::function<void()>& whileWaiting);
    // After passed(): false because the test, not the packing, refused the archive.
    bool refused() const { return m_tested && m_test != ZipStatus::Ok && m_test != ZipStatus::Cancelled; }
    // The packing failed because abort() stopped it.
    bool abortedByCaller() const { return m_abortedWhilePacking; }

private:
    GrowingArchive m_archive;
    std::atomic<int> m_percent{0};
    std::atomic<bool> m_packed{false};
    std::atomic<bool> m_aborted{false};
    bool m_abortedWhilePacking = false;
    ZipAddResult m_result;
    ZipStatus m_test = ZipStatus::Ok;
    bool m_tested = false;
    std::future<void> m_work;

    void run(const QString& archivePath, const QString& pattern, const QString& password, ZipEncryption encryption,
             const ZipCancel& cancelled);
    void wait(const std::function<void()>& whileWaiting) const;
};

} // namespace sauvnet
