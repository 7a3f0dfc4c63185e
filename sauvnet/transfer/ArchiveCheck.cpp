/*
 * Runs ZipVerify on the archive on a thread of its own from construction. passed() collects and
 * keeps the status, and the destructor waits for a test that was never collected.
 */
#include "transfer/ArchiveCheck.h"

#include "core/Ports.h"
#include "core/RunState.h"
#include "transfer/WorkflowPorts.h"

namespace sauvnet {

ArchiveCheck::ArchiveCheck(const QString& archivePath, const QString& password, const QStringList& members,
                           const ZipCancel& cancelled)
    : m_result(std::async(std::launch::async, ZipVerify, archivePath, password, members, cancelled))
{
}

ArchiveCheck::~ArchiveCheck()
{
    // After get() the future is no longer valid, so this waits only for a test whose result was
    // never taken.
    if (m_result.valid())
        m_result.wait();
}

bool ArchiveCheck::passed()
{
    // get() may be called only once, so the status is kept; later calls and refused() read the
    // kept value.
    if (!m_status)
        m_status = m_result.get();
    return *m_status == ZipStatus::Ok;
}

void TellArchiveRefused(const WorkflowPorts& ports, const QString& what)
{
    ports.view.setStatus(QStringLiteral("Erreur pendant l'envoi du fichier."));
    ports.prompter.inform(what
                              + QStringLiteral(" ne se relit pas correctement après sa compression : rien n'a été "
                                               "remplacé sur Internet."),
                          ports.state.AppTitle, Prompter::Icon::Exclamation);
}

} // namespace sauvnet
