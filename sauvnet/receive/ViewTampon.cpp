/*
 * Implements the view button. ViewTampon runs a reception with a default TamponRequest. If that
 * works and Tampon.dat is in the program folder, it takes the form out of the topmost band, calls
 * show with the archive date, deletes the local file and restores the band. ShowTamponViewer is
 * the show normally passed: it opens ComptaVisuFrm modally on that file.
 */
#include "receive/ViewTampon.h"

#include "core/Paths.h"
#include "core/RunState.h"
#include "receive/ComptaVisuFrm.h"
#include "receive/ReadTamponEntries.h"
#include "transfer/WorkflowPorts.h"

namespace sauvnet {

TamponOutcome ViewTampon(const WorkflowPorts& ports, const ShowTampon& show)
{
    const TamponOutcome outcome = ReceiveTampon(ports, TamponRequest{});
    const QString tampon = ports.state.files().tampon();
    // A failed reception, or one that left no local file, returns before the topmost band is
    // touched.
    if (!outcome.done || !FileExists(tampon))
        return outcome; // the status bar and a box told why
    // The topmost band is dropped so the modal viewer can come above the form, and it is set again
    // once show returns.
    ports.view.setTopmost(false);
    if (show)
        show(outcome.fileDate);
    // The file is deleted after show returns, so show must have finished reading it by then.
    DeleteIfExists(tampon);
    ports.view.setTopmost(true);
    return outcome;
}

void ShowTamponViewer(QWidget* owner, const WorkflowPorts& ports, const QString& fileDate)
{
    const RunState& state = ports.state;
    ComptaVisuFrm viewer(state.files().settings(), owner);
    viewer.setHeader(state.DossierNum, state.DossierTitle, fileDate);
    // The result is ignored. On a failed read the viewer still opens, with no entries.
    ReadTamponEntries(state.ProgramDir, viewer, ports.view);
    viewer.exec();
}

} // namespace sauvnet
