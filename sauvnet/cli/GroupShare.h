#pragma once

#include <QString>

namespace sauvnet {

// Gives a folder to a group: the group owns it and may write in it, files created there
// belong to the group (setgid), others may not enter; the files already there that the
// user owns become readable and writable by the group. "" on success, else why not.
QString ShareWithGroup(const QString& folder, const QString& group);

bool IsGroup(const QString& group);
inline QString UnknownGroupText(const QString& group)
{
    return QStringLiteral("Groupe inconnu : %1.").arg(group);
}

} // namespace sauvnet
