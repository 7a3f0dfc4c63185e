// The user's crontab and timer units, which anyone with the account may have edited: the
// schedules listed from them, and planifier's own line put in and taken out.
#include "fuzz/FuzzInput.h"

#include "cli/CrontabText.h"
#include "cli/SystemdUnits.h"

namespace {

using namespace sauvnet;

ScheduledJob backupJob()
{
    ScheduleRequest request;
    request.programDir = QStringLiteral("/srv/Bilvaron");
    request.dossier = QStringLiteral("/compta/P00123");
    request.numero = QStringLiteral("P00123");
    request.intitule = QStringLiteral("DUPONT SA");
    request.time = {23, 30, 5};
    return MakeScheduledJob(request);
}

bool lists(const QString& table, const QString& name)
{
    const QList<ListedSchedule> listed = CrontabSchedules(table);
    return std::any_of(listed.begin(), listed.end(), [&name](const ListedSchedule& s) { return s.name == name; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzBytes(data, size));
    if (const auto time = TimerScheduleTime(text))
        ScheduleTimeText(*time);
    static const ScheduledJob job = backupJob();
    const QString with = CrontabWith(text, job);
    FuzzCheck(lists(with, job.name));
    FuzzCheck(!lists(CrontabWithout(with, job.name), job.name));
    return 0;
}
