// A folder listing as a server sends it (MLSD or LIST), whole or in pieces, and the rows of
// the two lists made from it.
#include "fuzz/FuzzInput.h"

#include "store/ListingParser.h"
#include "store/RemoteLayout.h"
#include "store/RemoteTimes.h"

namespace {

using namespace sauvnet;

// Fixed, so that a crash found on one day repeats on another; a leap day tries the
// year-less dates' edge.
const QDate kToday(2024, 2, 29);

bool sameEntries(const QList<RemoteEntry>& a, const QList<RemoteEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RemoteEntry& x, const RemoteEntry& y) {
        return x.name == y.name && x.isDir == y.isDir && x.size == y.size && x.lastWrite == y.lastWrite;
    });
}

void showRows(const QList<RemoteEntry>& entries)
{
    for (const RemoteEntry& entry : entries) {
        for (const auto& row : {BackupListEntry(entry), TamponListEntry(entry)})
            if (row)
                RemoteSizeKoText(row->size);
        RemoteFileTimeTexts(entry.lastWrite, 1, kToday, true);
        FormatRemoteDate(entry.lastWrite);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = FuzzBytes(data, size);
    for (const bool mlsd : {true, false}) {
        const QList<RemoteEntry> whole = ParseListing(text, mlsd, kToday);
        // Pieces of a size the input picks: the stream must read what the whole text reads.
        ListingStream stream(mlsd, kToday);
        const qsizetype piece = size > 0 ? 1 + data[0] % 64 : 1;
        for (qsizetype at = 0; at < text.size(); at += piece)
            stream.feed(QByteArrayView(text).sliced(at, std::min(piece, text.size() - at)));
        FuzzCheck(stream.bytes() == text.size() && sameEntries(stream.finish(), whole));
        showRows(whole);
    }
    FeatOffersMlsd(text);
    return 0;
}
