/*
 * Builds the work archive on a worker thread with ZipAdd, then tests it with ZipVerify on the same
 * thread. While it runs, the worker writes progress into m_percent, and the archive's bytes into
 * m_archive so that they can be read as they are produced. m_result is settled before m_packed is
 * set. waitForBytes and result() poll m_packed, while passed() waits for the whole thread, test
 * included. The cancel callback reads m_aborted through this, and the destructor waits for the
 * thread, so the object outlives the work.
 */
#include "transfer/ArchivePacking.h"

#include "core/OperationLog.h"
#include "core/RunState.h"
#include "transfer/ArchiveTransfer.h"
#include "transfer/ZipProgressDisplay.h"

#include <QFile>
#include <chrono>
#include <thread>

namespace sauvnet {

namespace {

// The polling interval for every wait loop below.
constexpr auto kWaitStep = std::chrono::milliseconds(20);

const QString kTraditionalWarning =
    QStringLiteral("attention : sauvegarde chiffrée avec l'algorithme traditionnel ([General] CryptageZip=Traditionnel "
                   "dans Sauvnet.ini) ; une attaque publique retrouve son contenu sans le mot de passe. Retirez ce "
                   "réglage dès que tous les postes lisent l'AES-256.");

// An empty, unreadable or oversized archive must never replace a backup.
bool archiveReady(const QString& path)
{
    // A zero size, a size above kMaxArchiveBytes or a failed open each rejects the archive.
    QFile file(path);
    return file.size() > 0 && file.size() <= kMaxArchiveBytes && file.open(QIODevice::ReadOnly);
}

} // namespace

ArchivePacking::ArchivePacking(const RunState& state)
{
    const QString archivePath = state.files().workArchive();
    const ZipCancel userCancel = CancelRequested(state);
    // Stops the worker either when m_aborted is set or when the user asks to cancel.
    const ZipCancel cancelled = [this, userCancel] { return m_aborted || userCancel(); };
    const ZipEncryption encryption = ZipEncryptionSetting(state.files().settings());
    if (encryption == ZipEncryption::Traditional && state.log)
        state.log->write(kTraditionalWarning);
    // The pattern is DossierPath followed directly by "*.*", so DossierPath must already end with
    // a separator.
    m_work = std::async(std::launch::async, &ArchivePacking::run, this, archivePath,
                        state.DossierPath + QStringLiteral("*.*"), state.zipPassword(), encryption, cancelled);
}

ArchivePacking::~ArchivePacking()
{
    if (m_work.valid())
        m_work.wait();
}

void ArchivePacking::run(const QString& archivePath, const QString& pattern, const QString& password,
                         ZipEncryption encryption, const ZipCancel& cancelled)
{
    m_result = ZipAdd(
        archivePath, pattern, password, encryption, [this](int percent) { m_percent = percent; }, cancelled,
        &m_archive);
    // A successful pack whose file fails archiveReady is turned into WriteFailed.
    if (m_result.status == ZipStatus::Ok && !archiveReady(archivePath))
        m_result.status = ZipStatus::WriteFailed;
    // Set after m_result is final and before the test, so result() can return without waiting for
    // ZipVerify.
    m_packed = true;
    if (m_result.status == ZipStatus::Ok)
        m_test = ZipVerify(archivePath, password, m_result.members, cancelled);
}

void ArchivePacking::waitForBytes(const std::function<void()>& whileWaiting)
{
    char byte;
    // Each pass tries to read one byte at offset 0 for up to one step. The loop ends once a byte
    // is there, the read answers anything but kWaitLonger, or packing is over.
    while (!m_packed && m_archive.read(0, &byte, 1, int(kWaitStep.count())) == GrowingArchive::kWaitLonger)
        whileWaiting();
}

void ArchivePacking::wait(const std::function<void()>& whileWaiting) const
{
    while (m_work.wait_for(kWaitStep) != std::future_status::ready)
        whileWaiting();
}

const ZipAddResult& ArchivePacking::result(const std::function<void()>& whileWaiting)
{
    while (!m_packed) {
        std::this_thread::sleep_for(kWaitStep);
        whileWaiting();
    }
    return m_result; // settled before m_packed was set
}

// Waits for the whole worker, test included. A failed pack returns false without the test;
// m_tested records that the test's status was consulted.
bool ArchivePacking::passed(const std::function<void()>& whileWaiting)
{
    wait(whileWaiting);
    if (m_result.status != ZipStatus::Ok)
        return false;
    m_tested = true;
    return m_test == ZipStatus::Ok;
}

} // namespace sauvnet
