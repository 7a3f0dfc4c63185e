// Times one transfer through FtpSession, with the 128-byte accounting callback, and
// reports the peak resident memory so that run.sh can show it stays flat.
//   ftp-bench up|down SERVER USER PASSWORD LOCAL_FILE REMOTE_PATH
#include "store/FtpSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>

namespace sauvnet {

namespace {

// ru_maxrss is the process's peak resident set size so far, which Linux reports in kilobytes.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

} // namespace sauvnet

using namespace sauvnet;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7 || (args[1] != QLatin1String("up") && args[1] != QLatin1String("down"))) {
        std::fprintf(stderr, "usage: ftp-bench up|down SERVER USER PASSWORD LOCAL_FILE REMOTE_PATH\n");
        return 2;
    }
    const bool up = args[1] == QLatin1String("up");
    QFile local(args[5]);
    // A download truncates the local file, so no bytes from an older, longer file remain after the
    // new data.
    if (!local.open(up ? QIODevice::ReadOnly : QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(args[5]));
        return 1;
    }
    FtpSession session(args[2], args[3], args[4]);
    qint64 chunks = 0;
    // The callback counts its calls and always returns true; the count is reported as the number
    // of chunks.
    const ChunkFn count = [&chunks](qint64) {
        ++chunks;
        return true;
    };
    QElapsedTimer timer;
    // The timed span includes the login as well as the transfer.
    timer.start();
    bool ok = session.login();
    if (ok && up)
        ok = session.upload(args[6], local, count);
    if (ok && !up) {
        // The download needs the remote size from fileInfo; an empty result fails the run before
        // any transfer begins.
        const auto info = session.fileInfo(args[6]);
        ok = info && session.download(args[6], local, info->size, count);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!ok) {
        std::fprintf(stderr, "transfer failed: %s\n", qPrintable(session.lastError()));
        return 1;
    }
    // The output is seconds, the callback count and the peak memory in KB, separated by spaces.
    std::printf("%.3f %lld %ld\n", seconds, static_cast<long long>(chunks), peakKb());
    return 0;
}
