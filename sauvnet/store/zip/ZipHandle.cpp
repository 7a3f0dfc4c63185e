/*
 * Deleter for ZipHandle: closes the archive through zip_discard, writing nothing.
 */
#include "store/zip/ZipHandle.h"

#include <zip.h>

namespace sauvnet {

void ZipDiscard::operator()(zip* archive) const
{
    zip_discard(archive);
}

} // namespace sauvnet
