#pragma once

#include "cli/ScheduleTime.h"

#include <QString>
#include <QStringList>

namespace sauvnet {

// What planifier was asked for, its folders absolute.
struct ScheduleRequest {
    QString programDir;  // the office folder whose sauvnet-cli runs
    bool verify = false; // verifier instead of sauvegarder
    QString dossier;     // the dossier folder; unused by verifier
    QString numero;
    QString intitule;
    QString aga; // "" : the destination saved in Sauvnet.ini
    ScheduleTime time;

    QString command() const; // the office folder's sauvnet-cli
};

// One scheduled run, as the service manager or cron holds it.
struct ScheduledJob {
    QString name;        // "sauvnet-sauvegarde-P00123": the units' name, the crontab line's mark
    QString description; // French, one line
    QStringList command; // the office folder's sauvnet-cli, then its words
    ScheduleTime time;
};

// A name planifier can have given: "sauvnet-", then letters, digits, "_", "." or "-".
bool IsScheduleName(const QString& name);

// One dossier has at most one scheduled backup and one scheduled check: planifier again
// replaces it.
ScheduledJob MakeScheduledJob(const ScheduleRequest& request);

} // namespace sauvnet
