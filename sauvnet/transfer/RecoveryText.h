#pragma once

#include <QString>

namespace sauvnet {

struct ZipRecovery;

// One line that says what the start did with a restore a killed run left: "" when there
// was none.
QString RecoveryText(const ZipRecovery& recovery);

} // namespace sauvnet
