#pragma once

#include <QString>
#include <QStringList>

inline const QString kNoAga = QStringLiteral("AGA00");
inline const QString kNoAgaText = QStringLiteral("HorsAGA");

// "HorsAGA", "AGA10", ... in the order of the destination lists.
QStringList AgaCodeList();
QString AgaDisplayText(const QString& agaDest);     // "AGA00" -> "HorsAGA"
QString AgaCodeFromDisplay(const QString& text);    // "HorsAGA" -> "AGA00"
// "AGAMode" of section General.
long long GetAgaMode(const QString& iniPath);
bool AgaRightsGranted(const QString& agaDest, long long agaMode);
