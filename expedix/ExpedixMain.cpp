#include "ExpedixMain.h"

#include "ExpedixFrm.h"
#include "QtPrompter.h"
#include "SingleInstance.h"
#include "TransferChecks.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// Qt's own texts (file dialog, context menus) in French like the rest of the window;
// without the translation package they stay in English.
void LoadFrenchQtTexts(QTranslator& translator)
{
    if (translator.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}
}

int ExpedixMain(QApplication& app)
{
    const QString programDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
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
