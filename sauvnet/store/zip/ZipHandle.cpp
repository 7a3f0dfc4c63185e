#include "store/zip/ZipHandle.h"

#include <zip.h>

namespace sauvnet {

void ZipDiscard::operator()(zip* archive) const
{
    zip_discard(archive);
}

void ZipSourceFree::operator()(zip_source* source) const
{
    zip_source_free(source);
}

} // namespace sauvnet
