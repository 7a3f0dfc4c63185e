#include "core/FailureBox.h"

#include "core/Ports.h"
#include "core/RunState.h"

namespace sauvnet {

QString FailureBoxText(const QString& status, const QString& safe)
{
    return status + QStringLiteral("\r\n\r\n") + safe;
}

void TellFailure(const RunState& state, ViewPort& view, Prompter& prompter, const QString& status, const QString& safe)
{
    view.setStatus(status);
    if (!state.Cancel.raised())
        prompter.inform(FailureBoxText(status, safe), state.AppTitle, Prompter::Icon::Exclamation);
}

} // namespace sauvnet
