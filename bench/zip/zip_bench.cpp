// One archive operation through the service, timed:
//   zip-bench add ARCHIVE FOLDER PASSWORD [aes]
//   zip-bench extract ARCHIVE DESTINATION PASSWORD [JOURNAL]
//   zip-bench recover JOURNAL   (what the next start does after a killed extract)
// Prints: seconds, progress events, peak resident memory in KB.
#include "store/zip/ZipArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

namespace sauvnet {

namespace {

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

ZipStatus run(const QStringList& args, const ZipProgress& progress)
{
    if (args[1] == QLatin1String("add")) {
        const ZipEncryption encryption =
            args.size() > 5 && args[5] == QLatin1String("aes") ? ZipEncryption::Aes256 : ZipEncryption::Traditional;
        return ZipAdd(args[2], args[3] + QStringLiteral("/*.*"), args[4], encryption, progress).status;
    }
    return ZipExtract(args[2], args[4], QStringLiteral("*.*"), args[3], progress, args.value(5));
}

// Prints: seconds, files placed, files left, and the outcome's number.
int recover(const QString& journal)
{
    QElapsedTimer timer;
    timer.start();
    const ZipRecovery recovery = ZipRecoverExtraction(journal);
    std::printf("%.3f %d %d %d\n", timer.nsecsElapsed() / 1e9, recovery.placed, recovery.left, int(recovery.outcome));
    return 0;
}

} // namespace

} // namespace sauvnet

using namespace sauvnet;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("recover"))
        return recover(args[2]);
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: zip-bench add|extract ARCHIVE FOLDER PASSWORD [aes]\n");
        return 2;
    }
    int events = 0;
    QElapsedTimer timer;
    timer.start();
    const ZipStatus status = run(args, [&](int) { ++events; });
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (status != ZipStatus::Ok) {
        std::fprintf(stderr, "failed: status %d\n", int(status));
        return 1;
    }
    std::printf("%.3f %d %ld\n", seconds, events, peakKb());
    return 0;
}
