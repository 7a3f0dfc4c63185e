#pragma once

#include <QString>

namespace sauvnet {

struct RunState;

// Where a received Tampon.dat goes, by ModeCopy index (ModeCopyItems order).
enum class CopyMode { DossierCompta = 0, DriveA = 1, DriveB = 2, DriveC = 3, Documents = 4 };

// CSIDL_PERSONAL, the one shell folder the reception asks for.
inline constexpr int kPersonalFolder = 5;

// The path of a shell special folder; "" for any folder but the documents folder.
QString GetSpecialFolder(int folder);

// On hosts without drive letters the drives are folders named in Sauvnet.ini, section
// "TamponDat": LecteurA, LecteurB and LecteurC (e.g. LecteurA=/media/floppy).
QString DriveKey(CopyMode mode);

// The full path of Tampon.dat on the medium; "" when the medium is not known here (a
// drive without its folder setting), which fails the copy like a missing disk.
QString TamponCopyTarget(CopyMode mode, const RunState& state);
// Why Tampon.dat could not be copied to the medium, for the failure's box.
QString TamponCopyCause(CopyMode mode, const RunState& state);

// Copies source over target through a file written beside the target and renamed into
// place, so that the medium never holds a half-written Tampon.dat. The target's folder
// must exist (a missing disk stays missing).
bool CopyTampon(const QString& source, const QString& target);

} // namespace sauvnet
