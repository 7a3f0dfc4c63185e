/*
 * Entry point: turns off core dumps, answers a version request, then starts the Qt application.
 */
#include "app/SauvnetMain.h"
#include "core/AppMode.h"
#include "core/CoreDumps.h"

#include <QApplication>

using namespace sauvnet;

int main(int argc, char** argv)
{
    DisableCoreDumps();
    if (PrintVersionIfAsked(argc, argv, "Sauvnet"))
        return 0;
    QApplication app(argc, argv);
    return SauvnetMain(app);
}
