#pragma once

#include <memory>

struct zip;
struct zip_source;

namespace sauvnet {

// libzip's handles, each freed by its owner; zip.h stays out of the readers' headers.

// An archive that is discarded, nothing written, unless zip_close succeeded and released it.
struct ZipDiscard {
    void operator()(zip* archive) const;
};
using ZipHandle = std::unique_ptr<zip, ZipDiscard>;

// A source until an archive takes it over.
struct ZipSourceFree {
    void operator()(zip_source* source) const;
};
using ZipSource = std::unique_ptr<zip_source, ZipSourceFree>;

} // namespace sauvnet
