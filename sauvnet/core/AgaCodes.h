#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace sauvnet {

inline const QString kNoAga = QStringLiteral("AGA00");
inline const QString kNoAgaText = QStringLiteral("HorsAGA");
// The key of each mode's destination in Sauvnet.ini.
inline const QString kAgaDestKey = QStringLiteral("DossierFTP");

// "HorsAGA", "AGA10", ... in the order of the destination lists.
QStringList AgaCodeList();
QString AgaDisplayText(const QString& agaDest);  // "AGA00" -> "HorsAGA"
QString AgaCodeFromDisplay(const QString& text); // "HorsAGA" -> "AGA00"
// The code of a destination as typed or stored: "HorsAGA", or "AGA" and two digits.
// nullopt for any other text: it becomes a server folder name, and could name another one.
std::optional<QString> AgaCodeOf(const QString& text);
// The destination stored in a section of Sauvnet.ini, "AGA00" when there is none;
// nullopt when the stored text is no destination.
std::optional<QString> StoredAgaDest(const QString& iniPath, const QString& section);
// "AGAMode" of section General.
long long GetAgaMode(const QString& iniPath);
bool AgaRightsGranted(const QString& agaDest, long long agaMode);

} // namespace sauvnet
