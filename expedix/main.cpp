/*
 * Starts Expedix: core dumps are turned off, a version request is answered without a window, then
 * the launcher runs.
 */
#include "core/AppMode.h"
#include "core/CoreDumps.h"
#include "expedix/ExpedixMain.h"

#include <QApplication>

using namespace sauvnet;

int main(int argc, char** argv)
{
    DisableCoreDumps();
    if (PrintVersionIfAsked(argc, argv, "Expedix"))
        return 0;
    QApplication app(argc, argv);
    return ExpedixMain(app);
}
