/*
 * Builds the callbacks the zip service calls: each percentage goes to the gauge and to label 0
 * with a suffix, then the view yields; the cancel callback reads the run's flag.
 */
#include "transfer/ZipProgressDisplay.h"

#include "core/Ports.h"
#include "core/RunState.h"

namespace sauvnet {

namespace {

ZipProgress progressWith(ViewPort& view, const QString& suffix)
{
    // view is captured by reference, so the callback must not outlive it; the suffix is copied.
    return [&view, suffix](int percent) {
        view.setGauge(percent);
        view.setProgressLabel(0, QString::number(percent) + suffix);
        view.yield();
    };
}

} // namespace

ZipProgress CompressionProgress(ViewPort& view)
{
    return progressWith(view, QStringLiteral("% (Compression)"));
}
ZipProgress DecompressionProgress(ViewPort& view)
{
    return progressWith(view, QStringLiteral("% (Décompression)"));
}

void StartZipStep(ViewPort& view, const QString& status)
{
    view.setStatus(status);
    view.setProgressLabel(1, QStringLiteral("N/A"));
    view.setProgressLabel(2, QStringLiteral("N/A"));
}

ZipCancel CancelRequested(const RunState& state)
{
    return [&state] { return state.Cancel.raised(); };
}

} // namespace sauvnet
