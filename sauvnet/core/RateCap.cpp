#include "core/RateCap.h"

#include "core/IniFile.h"
#include "core/TlsSettings.h"

#include <optional>

namespace sauvnet {

namespace {

// Above it, no office line is slowed: 1 Gbit/s. Below the lowest, a transfer would be
// taken for a stalled one (the session gives up under 1 Ko/s).
constexpr int kHighestCap = 125000;
constexpr int kLowestCap = 4;

std::optional<int> parse(const QString& value)
{
    bool ok = false;
    const int cap = value.trimmed().toInt(&ok);
    if (!ok || cap < 0 || (cap > 0 && cap < kLowestCap) || cap > kHighestCap)
        return std::nullopt;
    return cap;
}

} // namespace

int LoadRateCap(const QString& iniPath)
{
    return parse(ReadIni(iniPath, kServerSection, QStringLiteral("DebitMax"))).value_or(0);
}

QString RateCapRefusal(const QString& value)
{
    if (parse(value))
        return {};
    return QStringLiteral("débit invalide : %1 (un nombre entier de Ko/s, de %2 à %3 ; 0 : sans limite)")
        .arg(value)
        .arg(kLowestCap)
        .arg(kHighestCap);
}

} // namespace sauvnet
