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

// True when the FEAT reply lists MLST (which brings MLSD with it).
bool FeatOffersMlsd(const QByteArray& featReply);

} // namespace sauvnet
