/*
 * Builds the failure box text and reports a failure twice: through the view's status bar and
 * through the prompter's box.
 */
#include "core/FailureBox.h"

#include "core/Ports.h"
#include "core/RunState.h"

namespace sauvnet {

QString FailureBoxText(const QString& status, const QString& safe, const QString& cause)
{
    const QString gap = QStringLiteral("\r\n\r\n");
    // Parts are separated by a blank line in CR LF form, and an empty cause drops out with its
    // gap: status "Échec" and the safe text give "Échec\r\n\r\n" followed by the safe text.
    return status + gap + (cause.isEmpty() ? QString() : cause + gap) + safe;
}

void TellFailure(const RunState& state, ViewPort& view, Prompter& prompter, const QString& status, const QString& safe,
                 const QString& cause)
{
    view.setStatus(status);
    // The status is set even after a cancel; only the box is skipped.
    if (!state.Cancel.raised())
        prompter.inform(FailureBoxText(status, safe, cause), state.AppTitle, Prompter::Icon::Exclamation);
}

} // namespace sauvnet
