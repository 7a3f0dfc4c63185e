#include "expedix/ExpedixMain.h"

#include "core/ProgramDir.h"
#include "expedix/ExpedixFrm.h"
#include "expedix/TransferChecks.h"
#include "widgets/FrenchQtTexts.h"
#include "widgets/QtPrompter.h"
#include "widgets/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QTranslator>

namespace sauvnet {

int ExpedixMain(QApplication& app)
{
    const QString programDir = QDir::toNativeSeparators(ProgramDir());
    SingleInstance instance(QStringLiteral("Expedix"), programDir);
    // A folder that cannot be locked still lets the launcher run: Sauvnet, which it
    // starts, refuses to work there and says why.
    if (instance.acquire() == ProgramLock::Outcome::HeldElsewhere) {
        instance.activateOther(ExpedixTitle());
        QCoreApplication::processEvents();
        return 0;
    }
    QTranslator translator;
    LoadFrenchQtTexts(translator);
    QtPrompter prompter;
    ExpedixFrm form(programDir, prompter);
    prompter.setOwner(&form);
    form.show();
    return app.exec();
}

} // namespace sauvnet
