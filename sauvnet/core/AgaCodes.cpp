/*
 * Maps AGA destinations between the stored code ("AGA00" for none, otherwise "AGA" and two digits)
 * and the text shown in lists, where "HorsAGA" stands for none. Text typed by the user or read
 * from Sauvnet.ini is checked against that form. The destination is then weighed against the
 * AGAMode of section General to decide whether it is allowed.
 */
#include "core/AgaCodes.h"

#include "core/IniFile.h"
#include "core/TextRules.h"

#include <QRegularExpression>

namespace sauvnet {

QStringList AgaCodeList()
{
    return {kNoAgaText,
            QStringLiteral("AGA10"),
            QStringLiteral("AGA28"),
            QStringLiteral("AGA29"),
            QStringLiteral("AGA34"),
            QStringLiteral("AGA37"),
            QStringLiteral("AGA44"),
            QStringLiteral("AGA45"),
            QStringLiteral("AGA49"),
            QStringLiteral("AGA56"),
            QStringLiteral("AGA64")};
}

QString AgaDisplayText(const QString& agaDest)
{
    return agaDest == kNoAga ? kNoAgaText : agaDest;
}

QString AgaCodeFromDisplay(const QString& text)
{
    return text == kNoAgaText ? kNoAga : text;
}

std::optional<QString> AgaCodeOf(const QString& text)
{
    static const QRegularExpression code(QStringLiteral("^AGA[0-9]{2}$"));
    // "HorsAGA" passes without the pattern and becomes "AGA00"; text such as "aga10" or "AGA100"
    // gives nullopt.
    if (text != kNoAgaText && !code.match(text).hasMatch())
        return std::nullopt;
    return AgaCodeFromDisplay(text);
}

std::optional<QString> StoredAgaDest(const QString& iniPath, const QString& section)
{
    const QString stored = ReadIni(iniPath, section, kAgaDestKey);
    // An absent or empty key means no AGA. Any other stored text must pass AgaCodeOf, so a stored
    // "HorsAGA" also reads as "AGA00".
    return stored.isEmpty() ? kNoAga : AgaCodeOf(stored);
}

long long GetAgaMode(const QString& iniPath)
{
    return ValWhole(ReadIni(iniPath, QStringLiteral("General"), QStringLiteral("AGAMode")));
}

bool AgaRightsGranted(const QString& agaDest, long long agaMode)
{
    // Mode -1 grants every destination, "AGA00" included.
    if (agaMode == -1)
        return true;
    // Otherwise the mode must equal the code's last two digits: "AGA34" is granted under mode 34
    // but not under 28. "AGA00" is never granted, even under mode 0.
    return agaDest != kNoAga && agaMode == ValWhole(agaDest.right(2));
}

} // namespace sauvnet
