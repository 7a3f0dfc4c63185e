#pragma once

#include <QString>

struct zip_source;
struct zip_error;

namespace sauvnet {

class GrowingArchive;

// Where libzip writes a new archive: a temporary file beside archivePath (owner-only, as
// a whole dossier is in it), renamed over archivePath only once complete and removed on
// any failure, as libzip's own file source does. It also tells growing, when given, how
// far the bytes are final: libzip rewrites each member's local header once the member's
// data is written, then moves back to the end, after which nothing before is rewritten.
zip_source* NewArchiveFileSource(const QString& archivePath, GrowingArchive* growing, zip_error* error);

} // namespace sauvnet
