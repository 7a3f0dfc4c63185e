/*
 * Maps each TransferType to its label and to the archive members a restore of that type extracts:
 * every member, the year's own files, the fixed annex patterns, or the year's files and the
 * annexes joined by a space.
 */
#include "transfer/TransferTypes.h"

namespace sauvnet {

namespace {
const QString kAnnexes = QStringLiteral("Guide.* Immob.* Banque.dat CptBloc1.dat");
}

const QStringList& TransferTypeTexts()
{
    static const QStringList texts = {QStringLiteral("Dossier complet"), QStringLiteral("Année comptable + Annexes"),
                                      QStringLiteral("Année comptable"), QStringLiteral("Eléments annexes")};
    return texts;
}

QString TransferTypeText(TransferType type)
{
    // The enum value is used as the index into the list, so the enumerators must keep the list's
    // order, 0 to 3.
    return TransferTypeTexts().at(int(type));
}

bool TransferTypeHasYear(TransferType type)
{
    return type == TransferType::YearAndAnnexes || type == TransferType::Year;
}

QString YearItemList(const QString& year)
{
    return QStringLiteral("????") + year + QStringLiteral(".*");
}

QString RestoreItemList(TransferType type, const QString& year)
{
    switch (type) {
    case TransferType::Complete: return QStringLiteral("*.*");
    case TransferType::YearAndAnnexes: return YearItemList(year) + QLatin1Char(' ') + kAnnexes;
    case TransferType::Year: return YearItemList(year);
    case TransferType::Annexes: return kAnnexes;
    }
    return QString();
}

} // namespace sauvnet
