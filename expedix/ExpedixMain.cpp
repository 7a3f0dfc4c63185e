#include "ExpedixMain.h"

#include "ExpedixFrm.h"
#include "QtPrompter.h"
#include "SingleInstance.h"
#include "TransferChecks.h"

#include <QApplication>
#include <QDir>

int ExpedixMain(QApplication& app)
{
    const QString programDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    SingleInstance instance(SingleInstance::keyFor(QStringLiteral("Expedix"), programDir));
    if (!instance.acquire()) {
        instance.activateOther(ExpedixTitle());
        QCoreApplication::processEvents();
        return 0;
    }
    QtPrompter prompter;
    ExpedixFrm form(programDir, prompter);
    prompter.setOwner(&form);
    form.show();
    return app.exec();
}
