#pragma once

#include "transfer/ReceiveTampon.h"

#include <functional>
class QWidget;

namespace sauvnet {

// Shows the Tampon.dat that lies in the program folder, with the archive's date.
using ShowTampon = std::function<void(const QString& fileDate)>;

// "&Visualiser": the dossier's Tampon.dat fetched without a question and never deleted
// on the server, shown with the reception form out of the topmost band, then deleted.
TamponOutcome ViewTampon(const WorkflowPorts& ports, const ShowTampon& show);

// The viewer, modal over owner: the dossier's number and title, the file date, entries
// and totals.
void ShowTamponViewer(QWidget* owner, const WorkflowPorts& ports, const QString& fileDate);

} // namespace sauvnet
