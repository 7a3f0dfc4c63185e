#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace sauvnet {

// Files and remote names are Windows-1252 bytes; in memory everything is QString.
// These two are the only conversion points, and they round-trip all 256 byte values.
QString FromAnsi(QByteArrayView bytes);
QByteArray ToAnsi(const QString& text);

} // namespace sauvnet
