/*
 * Waits the given seconds in 50 ms steps, keeping the window responsive, counting down on the
 * status bar and stopping early on cancel.
 */
#include "store/BusyServer.h"

#include "core/OperationLog.h"
#include "core/Ports.h"
#include "core/RunState.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

namespace sauvnet {

bool WaitForBusyServer(RunState& state, ViewPort& view, int seconds)
{
    constexpr auto kStep = std::chrono::milliseconds(50);
    if (state.log)
        state.log->write(QStringLiteral("serveur occupé, nouvel essai dans %1 s").arg(seconds));
    QElapsedTimer waited;
    waited.start();
    qint64 shown = -1;
    // left is the whole seconds remaining. With seconds=3 the bar shows 3, 2 and 1, and the loop
    // ends once 3000 ms have passed; the text changes only when the number does.
    for (qint64 left = seconds; left > 0; left = seconds - waited.elapsed() / 1000) {
        if (left != shown)
            view.setStatus(QStringLiteral("Serveur occupé, nouvel essai dans %1 s ...").arg(shown = left));
        if (state.Cancel.raised())
            return false;
        view.yield();
        std::this_thread::sleep_for(kStep);
    }
    // Catches a cancel raised during the final sleep.
    return !state.Cancel.raised();
}

} // namespace sauvnet
