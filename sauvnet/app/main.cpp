#include "app/SauvnetMain.h"

#include <QApplication>

using namespace sauvnet;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return SauvnetMain(app);
}
