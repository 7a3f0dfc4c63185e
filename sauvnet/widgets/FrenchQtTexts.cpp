/*
 * Installs Qt's French base translation from Qt's translations folder when it loads; if loading
 * fails, nothing is installed.
 */
#include "widgets/FrenchQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace sauvnet {

void LoadFrenchQtTexts(QTranslator& translator)
{
    if (translator.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

} // namespace sauvnet
