#pragma once

#include "store/FtpSession.h"

#include <functional>
#include <memory>

namespace sauvnet {

class Connectivity;
class Prompter;
class ViewPort;
struct RunState;

// The connection sequence every server operation goes through.

// Makes sure the machine is on line, dialling when it can (AutoDialed records that this
// program dialled). Without access and without dial-up it says so in a box.
bool EnsureOnline(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net);
// A session object (libcurl handle) for the run's server and account; the view's
// yield runs while the network is awaited. Null, with the status shown, on failure. A
// certificate trusted on its first use is recorded in the run and in Sauvnet.ini.
std::unique_ptr<FtpSession> OpenInternetSession(RunState& state, ViewPort& view, const FtpTimeouts& timeouts = {});
void CloseInternetSession(std::unique_ptr<FtpSession>& session);
// The run's TLS setting, and the key or authority it recorded for its server; nothing is
// recorded through it.
FtpTls SessionTls(const RunState& state);
void HangUpIfDialed(const RunState& state, Connectivity& net);

// What the status bar says once an operation stopped because the user asked it to.
inline const QString kCancelledText = QStringLiteral("Transfert annulé.");

// EnsureOnline, open, connect and log in (status texts on the view), run op on the
// logged-in session, close, hang up if dialled. Returns true when op ran: a false
// result means the status bar or a box already told the user why. When the run's cancel
// flag was raised, the status bar ends on kCancelledText.
using FtpOperation = std::function<void(FtpSession& session)>;
bool WithFtpConnection(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net, const FtpOperation& op,
                       const FtpTimeouts& timeouts = {});

} // namespace sauvnet
