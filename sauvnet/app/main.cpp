#include "app/SauvnetMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return SauvnetMain(app);
}
