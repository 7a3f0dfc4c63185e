#pragma once

#include "transfer/TamponCopy.h"

#include <QString>

namespace sauvnet {

class FtpSession;
struct WorkflowPorts;

// What the reception form asks for.
struct TamponRequest {
    bool confirm = false;    // "&Recevoir": two questions, the copy, the deletion allowed
    bool effaceAuto = false; // delete the server copy once the file is safe on the medium
    CopyMode copyMode = CopyMode::DossierCompta;
    QString typeText = QStringLiteral("Fichier Tampon.dat"); // TypeTrfCb, quoted in the questions
};

struct TamponOutcome {
    // With confirm: copied to the medium. Without: Tampon.dat waits in the program folder.
    bool done = false;
    QString fileDate; // the archive's date on the server; "" when none was found
};

// How fetching the archive ended.
enum class FetchResult {
    Ok,
    Interrupted,
    TooLarge, // not fetched: more than an archive can hold
    NoRoom,   // not fetched: too little room in the program folder
    WrongPassword,
    Damaged,
    Unprotected, // the Tampon file in it is not protected by the dossier's password
    NoTamponInside,
    CannotWrite,
};

// The whole sequence behind "&Recevoir" (confirm) and "&Visualiser" (no confirm), with
// the view busy: connection, the dossier's archive looked up, questions, download,
// extraction of Tampon.dat into the program folder and, with confirm, the copy to the
// medium. The server copy goes (effaceAuto) only after all of that succeeded; any
// failure keeps it and says so.
TamponOutcome ReceiveTampon(const WorkflowPorts& ports, const TamponRequest& request);

// Temp.zip from the server (total bytes as listed), then UnzipTampon. A short download
// is never extracted.
FetchResult DownloadTampon(FtpSession& session, const WorkflowPorts& ports, const QString& remotePath, qint64 total);
// Tampon.dat from Temp.zip into the program folder, checked; Temp.zip deleted.
FetchResult UnzipTampon(const WorkflowPorts& ports);

// The words for a failed fetch.
QString FetchFailureText(FetchResult result);
// The text under both questions: number and title, type, file date.
QString ReceptionDetails(const QString& num, const QString& title, const QString& typeText, const QString& fileDate);

} // namespace sauvnet
