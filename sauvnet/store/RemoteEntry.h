#pragma once

#include <QDateTime>
#include <QString>

namespace sauvnet {

// One entry of a remote folder listing.
struct RemoteEntry {
    QString name; // decoded from Windows-1252
    bool isDir = false;
    qint64 size = 0;
    QDateTime lastWrite; // UTC; invalid when the listing gives none
};

} // namespace sauvnet
