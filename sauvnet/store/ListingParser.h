#pragma once

#include "store/RemoteEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <optional>

namespace sauvnet {

// Folder listings as servers send them: MLSD facts, or LIST lines in the Unix style
// (with a year, or with a time for recent files) or the DOS/IIS style. Times are taken
// as UTC. Lines that name no entry ("total 12", ".", "..", blanks) give nullopt.
std::optional<RemoteEntry> ParseMlsdLine(QByteArrayView line);
// today places a Unix line without a year: the latest such date not after tomorrow.
std::optional<RemoteEntry> ParseListLine(QByteArrayView line, const QDate& today);
QList<RemoteEntry> ParseListing(const QByteArray& text, bool mlsd, const QDate& today);

// Parses a listing while it arrives, so that a long one is read by the time its last
// bytes are in: each whole line at once, a line cut between two pieces once its end comes.
class ListingStream {
public:
    ListingStream(bool mlsd, const QDate& today) : m_mlsd(mlsd), m_today(today) {}
    void feed(QByteArrayView piece);
    qint64 bytes() const { return m_bytes; }
    // The entries, with the last line's even when the listing does not end its line.
    QList<RemoteEntry> finish();

private:
    bool m_mlsd;
    QDate m_today;
    QByteArray m_cut; // the start of a line whose end has not come yet
    QList<RemoteEntry> m_entries;
    qint64 m_bytes = 0;

    void parseLine(QByteArrayView line);
};

// True when the FEAT reply lists MLST (which brings MLSD with it).
bool FeatOffersMlsd(const QByteArray& featReply);

} // namespace sauvnet
