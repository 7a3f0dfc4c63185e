#pragma once

#include "transfer/DossierList.h"

namespace sauvnet {

class Prompter;

// The Tampon archives waiting in the destination's folder, as "Liste des Fichiers Tampon
// sur Internet" shows them.

// The local side of a listed archive: the state of CheckLocalDossier, and the local
// title as the list's third column shows it (its text from the last "." cut off).
LocalDossier LocalTitleOf(const QString& localParent, const QString& number, const QString& remoteTitle);

// The rows of a listing, in its order: Tampon archives whose name starts with "P" or
// "S", each looked for under localParent. A number that could name anything but one
// folder there is left out: it becomes the dossier folder a reception copies into.
QList<DossierRow> TamponRows(const QList<RemoteEntry>& entries, const QString& localParent);

// Lists "<AGA folder>/*-tp.zip" on the open session and hands the rows to show, with
// the reading and total texts in the status bar; the view is busy meanwhile. False, with
// the reason in the status bar, when the folder cannot be listed.
bool FillTamponList(FtpSession& session, const RunState& state, ViewPort& view, const ShowRows& show);
// The connection sequence around FillTamponList; false when the list could not be read.
bool ConnectAndList(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net, const ShowRows& show,
                    const FtpTimeouts& timeouts = {});

// "&OK": no row, or a row whose names could leave the AGA folder, is refused with a box;
// a number taken locally by a dossier of another title is only a warning. The run then
// takes the row's number, title and folder (beside the current dossier's folder). Boxes
// are titled `caption`.
bool ChooseTampon(const DossierRow* row, RunState& state, Prompter& prompter, const QString& caption);

} // namespace sauvnet
