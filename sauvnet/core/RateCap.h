#pragma once

#include <QString>

namespace sauvnet {

// The highest rate, in Ko/s (1,024 bytes), that transfers may take of the office's line:
// [Serveur] DebitMax in Sauvnet.ini. 0, absent or not a whole number: no cap.
int LoadRateCap(const QString& iniPath);
// Why a cap given on the command line is not one; "" when it is.
QString RateCapRefusal(const QString& value);

} // namespace sauvnet
