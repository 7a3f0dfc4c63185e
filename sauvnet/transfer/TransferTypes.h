#pragma once

#include <QString>
#include <QStringList>

namespace sauvnet {

// What a restore takes from the backup: the index in TypeTrfCb.
enum class TransferType { Complete = 0, YearAndAnnexes = 1, Year = 2, Annexes = 3 };

// "Dossier complet", "Année comptable + Annexes", "Année comptable", "Eléments annexes".
const QStringList& TransferTypeTexts();
QString TransferTypeText(TransferType type);
bool TransferTypeHasYear(TransferType type);
// The members of the archive that a restore of this type extracts, for the year given
// (four digits): "????2024.* Guide.* Immob.* Banque.dat CptBloc1.dat" and so on.
QString RestoreItemList(TransferType type, const QString& year);
// The year's own files: "????2024.*".
QString YearItemList(const QString& year);

} // namespace sauvnet
