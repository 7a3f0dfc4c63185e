#pragma once

#include "transfer/TransferTypes.h"

#include <QString>

namespace sauvnet {

// What the user chose to take back: the transfer type and the accounting year.
struct RestoreChoice {
    TransferType type = TransferType::Complete;
    QString year; // four digits, the text of AnneeCb
};

} // namespace sauvnet
