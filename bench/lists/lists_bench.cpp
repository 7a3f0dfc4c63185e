// Times what the dossier list does with a long listing once it has arrived: parsing the
// server's MLSD text, then comparing every backup with the local dossier folders (one in
// fifty present, with its title file). Prints milliseconds per round (median).
//   lists-bench [backups] [rounds]
#include "core/Codec.h"
#include "store/ListingParser.h"
#include "transfer/DossierList.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace sauvnet {

namespace {

// The number is offset by 10000 and zero-padded to five digits: i=0 gives "P10000" and i=42 gives
// "P10042"; from i=90000 the number has six digits.
QString number(int i)
{
    return QStringLiteral("P%1").arg(i + 10000, 5, 10, QLatin1Char('0'));
}

// Each line holds MLSD facts, a blank, then a name such as "P10003-DOSSIER 3.zip", and ends with
// CRLF; sizes grow by one per entry, and every entry has the same modify stamp.
QByteArray mlsdListing(int backups)
{
    QByteArray text;
    for (int i = 0; i < backups; ++i) {
        text += "type=file;size=" + QByteArray::number(4096 + i) + ";modify=20240314120000; ";
        text += ToAnsi(number(i) + QStringLiteral("-DOSSIER %1.zip").arg(i)) + "\r\n";
    }
    return text;
}

// Only every fiftieth number gets a folder (0, 50, 100, …), so 2000 backups give 40 folders. Each
// has an empty Dossier.dat and an Intitule.dat holding the title that appears in the listing.
void makeLocalDossiers(const QString& parent, int backups)
{
    for (int i = 0; i < backups; i += 50) {
        const QString folder = parent + QLatin1Char('/') + number(i);
        QDir().mkpath(folder);
        QFile(folder + QStringLiteral("/Dossier.dat")).open(QIODevice::WriteOnly);
        QFile title(folder + QStringLiteral("/Intitule.dat"));
        if (title.open(QIODevice::WriteOnly))
            title.write(ToAnsi(QStringLiteral("DOSSIER %1").arg(i)));
    }
}

// Each round is timed separately. After sorting, index size/2 is taken: the fourth value of seven,
// or the upper middle value for an even count.
double medianMs(int rounds, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

} // namespace sauvnet

using namespace sauvnet;

int main(int argc, char** argv)
{
    // A non-numeric argument reads as 0 under atoi and is raised to 1; the same applies to the
    // round count.
    const int backups = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    QTemporaryDir local;
    makeLocalDossiers(local.path(), backups);
    const QByteArray listing = mlsdListing(backups);
    // A fixed date keeps the parse independent of the day the benchmark runs.
    const QDate today(2024, 3, 15);

    QList<RemoteEntry> entries;
    // The entries left by the last parse round are the input that the comparison below works on.
    const double parse = medianMs(rounds, [&] { entries = ParseListing(listing, true, today); });
    qsizetype rows = 0;
    const double compare = medianMs(rounds, [&] { rows = DossierRows(entries, local.path()).size(); });
    std::printf("backups %d, rounds %d (medians)\n", backups, rounds);
    std::printf("parse the MLSD listing       %8.2f ms (%lld entries)\n", parse,
                static_cast<long long>(entries.size()));
    std::printf("compare with local dossiers  %8.2f ms (%lld rows)\n", compare, static_cast<long long>(rows));
    return 0;
}
