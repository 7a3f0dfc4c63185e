#pragma once

#include <memory>

struct zip;

namespace sauvnet {

// libzip's handles, each freed by its owner; zip.h stays out of the readers' headers.

// An archive that is discarded, nothing written, unless zip_close succeeded and released it.
struct ZipDiscard {
    void operator()(zip* archive) const;
};
using ZipHandle = std::unique_ptr<zip, ZipDiscard>;

} // namespace sauvnet
