#pragma once

#include <QString>
#include <QStringList>

namespace sauvnet {

// The programs an office folder starts, under the names they have in the system folder.
const QStringList& LaunchedPrograms();

// The sh script that starts `program` on the settings and work files of programDir. In a
// folder shared with a group, what the programs create there stays the group's too.
QString LauncherText(const QString& program, const QString& programDir, bool groupShared);

} // namespace sauvnet
