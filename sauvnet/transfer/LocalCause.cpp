#include "transfer/LocalCause.h"

#include "core/SystemErrorText.h"
#include "core/TextRules.h"
#include "core/WriteProbe.h"

#include <QDir>

namespace sauvnet {

QString FolderWriteCause(const QString& folder)
{
    const QString shown = PrintableText(QDir::toNativeSeparators(folder));
    if (const int error = FolderWriteError(folder); error != 0)
        return QStringLiteral("Le dossier %1 ne peut pas être écrit : %2.").arg(shown, SystemErrorText(error));
    return QStringLiteral("Dossier concerné : %1").arg(shown);
}

} // namespace sauvnet
