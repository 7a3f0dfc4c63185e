#pragma once

#include "store/zip/ZipArchive.h"

#include <QString>
#include <QStringList>
#include <future>
#include <optional>

namespace sauvnet {

struct WorkflowPorts;

// The read-back test of a freshly built work archive (ZipVerify), started at once on its
// own thread so that it overlaps the upload. passed() waits for it; the object waits for
// it when it goes, so the archive may be deleted right after.
class ArchiveCheck {
public:
    ArchiveCheck(const QString& archivePath, const QString& password, const QStringList& members,
                 const ZipCancel& cancelled);
    ArchiveCheck(const ArchiveCheck&) = delete;
    ArchiveCheck& operator=(const ArchiveCheck&) = delete;
    ~ArchiveCheck();

    bool passed();
    // True once passed() has returned false: the test, not the transfer nor a cancel,
    // stopped the send.
    bool refused() const { return m_status && *m_status != ZipStatus::Ok && *m_status != ZipStatus::Cancelled; }

private:
    std::future<ZipStatus> m_result;
    std::optional<ZipStatus> m_status;
};

// The box and status for an archive that failed its test: the server was not changed.
void TellArchiveRefused(const WorkflowPorts& ports, const QString& what);

} // namespace sauvnet
