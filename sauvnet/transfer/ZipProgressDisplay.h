#pragma once

#include "store/zip/ZipArchive.h"

namespace sauvnet {

class ViewPort;
struct RunState;

// The zip service's percentage shown as the compressor and decompressor events show it:
// gauge, "40% (Compression)" or "40% (Décompression)", then pending window events.
ZipProgress CompressionProgress(ViewPort& view);
ZipProgress DecompressionProgress(ViewPort& view);
// Before a zip step: its status text, the rate and remaining time "N/A".
void StartZipStep(ViewPort& view, const QString& status);
// The run's cancel flag, as the zip service asks it.
ZipCancel CancelRequested(const RunState& state);

} // namespace sauvnet
