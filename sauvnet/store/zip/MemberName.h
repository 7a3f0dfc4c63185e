#pragma once

#include <QString>

namespace sauvnet {

// The one rule for member names, shared by the archive writer and the reader.
//
// Reading: a member may carry folder parts ("COMPTA\P00123\Ecri2005.dat" from a
// compressor that stored the workstation's paths); it lands by its final name, directly
// in the destination. Hostile or meaningless names give an empty result: empty, "." or
// "..", a ".." part anywhere, an absolute path, a drive prefix, a control character, or
// a final name that the system the program runs on cannot hold (on Windows its
// forbidden characters, device names and trailing dots or blanks; elsewhere a name
// longer than the system allows).
QString RestoredName(const QString& memberName);

// Writing: a file may go into an archive only when the reader would restore it under
// the very same name.
inline bool IsArchivableName(const QString& fileName)
{
    return !fileName.isEmpty() && RestoredName(fileName) == fileName;
}

// Whether two final names would land on the same file: the same name, or, on systems
// whose folders ignore letter case, names that differ only by case.
QString LandingKey(const QString& restoredName);

// A name that is plain on every system, Windows included: what a remote folder name
// must be (no separator, no forbidden character, no device name).
bool IsPlainMemberName(const QString& name);

} // namespace sauvnet
