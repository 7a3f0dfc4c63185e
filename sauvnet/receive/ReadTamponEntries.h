#pragma once

#include <QString>

namespace sauvnet {

class ComptaVisuFrm;
class ViewPort;

// Fills the viewer from the program folder's Tampon.dat, with the reading step shown in
// the reception form's status bar meanwhile. False when the file cannot be read or is
// larger than a Tampon file can be; the viewer then stays empty.
bool ReadTamponEntries(const QString& programDir, ComptaVisuFrm& viewer, ViewPort& reception);

} // namespace sauvnet
