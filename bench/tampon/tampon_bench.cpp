// Times the viewer on a Tampon.dat of 32,767 entries against the same viewer on an
// empty file plus the time to read the full file's bytes, and prints the ratio (the
// target is at most 3). Runs offscreen unless a platform is set.
//   tampon-bench [entries] [rounds]
#include "core/Ports.h"
#include "receive/ComptaVisuFrm.h"
#include "receive/ReadTamponEntries.h"
#include "transfer/TamponFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace sauvnet {

namespace {

// Discards every status and progress update that reading the Tampon file sends.
class NullView : public ViewPort {
public:
    void setStatus(const QString&) override {}
    void setProgressLabel(int, const QString&) override {}
    void setCaption(const QString&) override {}
    void setGauge(int) override {}
    void setBusy(bool) override {}
    void setTopmost(bool) override {}
    void yield() override {}
};

// Builds one fixed-width record of 141 bytes, CRLF included: 8+30+30+12+4+1+8+6+34+6+2. Dates
// cycle through 20050101 to 20050128, and the text fields contain non-ASCII bytes.
QByteArray record(int i)
{
    QByteArray r = QByteArray::number(20050101 + i % 28).leftJustified(8);
    // The final true truncates the field to 30 bytes when the number makes it longer.
    r += QByteArray("FACTURE \x82L\x8A"
                    "CTRICIT\x90 ")
             .append(QByteArray::number(i))
             .leftJustified(30, ' ', true);
    r += QByteArray("OBS ").append(QByteArray::number(i * 7)).leftJustified(30, ' ', true);
    // Every third amount is negative. For example, i=12345 gives 12345/100.0 = 123.45, and since
    // 12345 is divisible by 3 the result is "-123.45", right-aligned in 12 bytes.
    const QByteArray amount = (i % 3 ? "" : "-") + QByteArray::number((i % 100000) / 100.0, 'f', 2);
    r += amount.rightJustified(12, ' ', true);
    r += "0000";
    r += (i % 2 ? 'V' : 'A');
    r += "00000000";
    r += QByteArray::number(400000 + i % 999).leftJustified(6, ' ', true);
    r += QByteArray(34, ' ');
    r += (i % 2 ? "BLVRON" : "      ");
    r += "\r\n";
    return r;
}

// A six-byte "HEADER" is followed by the records; zero entries writes only the header. For 32,767
// entries the reservation is 6 + 141×32,767 = 4,620,153 bytes.
void writeTampon(const QString& path, int entries)
{
    QByteArray bytes("HEADER");
    bytes.reserve(6 + 141 * entries);
    for (int i = 0; i < entries; ++i)
        bytes += record(i);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The vector is taken by value so that sorting leaves the caller's timings untouched; the upper
// middle value is returned.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeMs(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// A new viewer on the folder's Tampon.dat, shown.
std::unique_ptr<ComptaVisuFrm> openViewer(const QString& folder)
{
    NullView reception;
    auto viewer = std::make_unique<ComptaVisuFrm>(folder + "/Sauvnet.ini");
    ReadTamponEntries(folder, *viewer, reception);
    viewer->show();
    // Processing pending events lets the show take effect before the viewer is handed back.
    QCoreApplication::processEvents();
    return viewer;
}

void showViewer(const QString& folder)
{
    const auto viewer = openViewer(folder);
    // repaint paints synchronously, so the timing includes the drawing as well as the loading.
    viewer->repaint();
    viewer->close();
}

// The scroll bar moves through 21 evenly spaced positions from 0 to its maximum inclusive, for
// example 0, 50, … 1000 when the maximum is 1000. The total time is divided by 21 to give one
// step.
double scrollStepMs(const QString& folder)
{
    const auto viewer = openViewer(folder);
    QScrollBar* bar = viewer->lView()->verticalScrollBar();
    constexpr int kSteps = 20;
    const double ms = timeMs([&] {
        for (int step = 0; step <= kSteps; ++step) {
            bar->setValue(bar->maximum() * step / kSteps);
            viewer->lView()->viewport()->repaint();
        }
    });
    viewer->close();
    return ms / (kSteps + 1);
}

} // namespace

} // namespace sauvnet

using namespace sauvnet;

int main(int argc, char** argv)
{
    // Without a platform set, the windows are drawn offscreen and no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The entry count is not raised to a minimum; 0 makes the full file as empty as the empty one.
    const int entries = argc > 1 ? std::atoi(argv[1]) : 32767;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    QTemporaryDir emptyDir, fullDir;
    writeTampon(emptyDir.filePath("Tampon.dat"), 0);
    writeTampon(fullDir.filePath("Tampon.dat"), entries);
    // These two untimed runs absorb one-time costs, so the first timed round is not inflated by
    // them.
    showViewer(emptyDir.path()); // warm-up: fonts, styles, first window
    showViewer(fullDir.path());

    std::vector<double> empty, read, full;
    // Each round times the empty viewer, the raw read and the full viewer, in that order.
    for (int r = 0; r < rounds; ++r) {
        empty.push_back(timeMs([&] { showViewer(emptyDir.path()); }));
        read.push_back(timeMs([&] {
            QFile f(fullDir.filePath("Tampon.dat"));
            if (f.open(QIODevice::ReadOnly))
                f.readAll();
        }));
        full.push_back(timeMs([&] { showViewer(fullDir.path()); }));
    }
    const double e = median(empty), b = median(read), f = median(full);
    // For example, an empty viewer of 40 ms, a read of 2 ms and a full viewer of 120 ms give 120 /
    // 42 = 2.86, which is within the target.
    const double ratio = f / (e + b);
    std::printf("entries %d, rounds %d (medians)\n", entries, rounds);
    std::printf("show empty file          %8.2f ms\n", e);
    std::printf("read full file's bytes   %8.2f ms\n", b);
    std::printf("read and show full file  %8.2f ms\n", f);
    std::printf("ratio full / (empty + read) = %.2f (target <= 3) %s\n", ratio, ratio <= 3 ? "ok" : "OVER");
    // The scroll step is measured once, on a new viewer, after all the rounds have finished.
    std::printf("one scroll step and repaint %6.2f ms\n", scrollStepMs(fullDir.path()));
    return 0;
}
