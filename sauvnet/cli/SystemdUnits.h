#pragma once

#include "cli/ScheduledJob.h"

#include <optional>

namespace sauvnet {

// The user units of a scheduled run: NAME.service runs it once, NAME.timer starts the
// service at its time, and at the next start when the machine was off then.
QString SystemdServiceText(const ScheduledJob& job);
QString SystemdTimerText(const ScheduledJob& job);

// The time of a timer written by SystemdTimerText; nullopt for any other.
std::optional<ScheduleTime> TimerScheduleTime(const QString& timerText);

} // namespace sauvnet
