#pragma once

#include "expedix/TransferChecks.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sauvnet {

// Hand-over to Sauvnet: Tampon.dat and the job file in the program folder, then the start
// of Sauvnet from that folder.

QString SauvnetProgramPath(const QString& programDir);

enum class CopyOutcome { Skipped, Copied, Failed };
// Copies the chosen file to <programDir>/Tampon.dat, replacing it whole or not at all.
// Nothing is copied when the chosen file is that very file, however it is spelt.
CopyOutcome CopyTamponToProgramFolder(const QString& source, const QString& programDir);

// The four lines: send mode, the folder, "P" + number, title.
QStringList ExpedixJobLines(const QString& programDir, const ExpedixFields& fields);

// Checks the fields, copies the Tampon file, writes the job file and starts Sauvnet
// without waiting. A refusal says what to show and where the focus goes; nothing is
// started then, and a job file already written is taken back.
std::optional<Refusal> StartTransfer(const ExpedixFields& fields, const QString& programDir);

} // namespace sauvnet
