// sauvnet-cli: the backup, Tampon send and reception operations of Sauvnet, run from a
// command line or a scheduler, through the same workflows as the windows.
#include "cli/CliMain.h"
#include "core/AppMode.h"
#include "core/CoreDumps.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define STDIN_FILENO 0
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

using namespace sauvnet;

int main(int argc, char** argv)
{
    DisableCoreDumps();
    if (PrintVersionIfAsked(argc, argv, "sauvnet-cli"))
        return 0;
    QCoreApplication app(argc, argv);
    QFile out;
    QFile err;
    QFile in;
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    const bool interactive = isatty(STDIN_FILENO) && in.open(stdin, QIODevice::ReadOnly);
    const Console console{out, err, interactive ? &in : nullptr, isatty(STDERR_FILENO) != 0};
    return CliMain(app.arguments().mid(1), console);
}
