#pragma once

#include "core/RunState.h"
#include "store/FtpSession.h"

#include <QString>
#include <functional>
#include <memory>
class QObject;
class QThread;

namespace sauvnet {

class Clock;

// The look-up of the dossier's last backup that the backup form starts as it opens, on a
// thread of its own: the window never waits for it, except to stop it when it goes.
class LastBackupLookup {
public:
    // shown runs on context's thread with the text, unless the look-up was stopped.
    LastBackupLookup(QObject* context, const RunState& state, const Clock& clock, const FtpTimeouts& timeouts,
                     std::function<void(const QString& text)> shown);
    ~LastBackupLookup(); // stops the look-up and waits for its thread
    LastBackupLookup(const LastBackupLookup&) = delete;
    LastBackupLookup& operator=(const LastBackupLookup&) = delete;

private:
    RunState m_state; // the look-up's own copy; its Cancel stops it
    std::unique_ptr<QThread> m_thread;
};

} // namespace sauvnet
