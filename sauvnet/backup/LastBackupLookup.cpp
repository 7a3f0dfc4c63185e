/*
 * Runs LastBackupText on its own thread with a copy of the run state. A non-empty text is sent
 * back to context's thread. The destructor raises the copy's Cancel and joins the thread.
 */
#include "backup/LastBackupLookup.h"

#include "transfer/LastBackup.h"

#include <QThread>

namespace sauvnet {

LastBackupLookup::LastBackupLookup(QObject* context, const RunState& state, const Clock& clock,
                                   const FtpTimeouts& timeouts, std::function<void(const QString& text)> shown)
    : m_state(state)
{
    m_state.log = nullptr; // the log belongs to the operations the user starts
    // clock is captured by reference and must outlive this object; the destructor's wait
    // guarantees the thread ends first.
    m_thread.reset(QThread::create([this, context, &clock, timeouts, shown = std::move(shown)] {
        const QString text = LastBackupText(m_state, clock, timeouts);
        // An empty text is never shown.
        if (!text.isEmpty())
            QMetaObject::invokeMethod(
                context, [shown, text] { shown(text); }, Qt::QueuedConnection);
    }));
    m_thread->start();
}

LastBackupLookup::~LastBackupLookup()
{
    // Raising Cancel before wait lets the look-up end early instead of running its connection to
    // the end.
    m_state.Cancel.raise();
    m_thread->wait();
}

} // namespace sauvnet
