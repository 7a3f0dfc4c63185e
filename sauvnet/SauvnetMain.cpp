/*
 * Runs the Qt event loop and returns its exit code.
 */
#include "SauvnetMain.h"

#include <QApplication>

int SauvnetMain(QApplication& app)
{
    return app.exec();
}
