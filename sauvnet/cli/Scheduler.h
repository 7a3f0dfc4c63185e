#pragma once

#include "cli/CrontabText.h"
#include "cli/ScheduledJob.h"

#include <QList>
#include <QString>
#include <memory>

namespace sauvnet {

// A service manager that starts scheduled runs: the user's systemd, or cron.
// Each call returns "" on success, else why not, in French.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual QString name() const = 0;
    // Installs the job, replacing the one of the same name.
    virtual QString add(const ScheduledJob& job) = 0;
    // Appends its jobs; a manager that is not installed has none.
    virtual QString list(QList<ListedSchedule>& into) = 0;
    // Removes the named job; found tells whether it had one.
    virtual QString remove(const QString& name, bool& found) = 0;
};

std::unique_ptr<Scheduler> MakeSystemdScheduler();
std::unique_ptr<Scheduler> MakeCronScheduler();

// The user's systemd when its instance runs (its private socket is there), else cron.
QString RunningScheduler();

} // namespace sauvnet
