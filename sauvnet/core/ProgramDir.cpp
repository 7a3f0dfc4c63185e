/*
 * Finds the program folder from the environment variable when set, else from the executable's
 * folder.
 */
#include "core/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace sauvnet {

QString ProgramDir()
{
    const QString given = qEnvironmentVariable(kProgramDirVariable);
    if (given.isEmpty())
        return QCoreApplication::applicationDirPath();
    return QDir::cleanPath(QFileInfo(given).absoluteFilePath());
}

} // namespace sauvnet
