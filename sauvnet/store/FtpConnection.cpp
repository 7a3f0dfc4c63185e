/*
 * Runs the connection sequence for a server operation. It gets the machine on line, dialling if
 * possible, then builds a session from the run's server, account, TLS and rate settings. It logs
 * in, retrying a busy server, runs the operation, then closes and hangs up. Callbacks handed to
 * the session write a verified server or a first-use key into RunState and the settings file,
 * where SessionTls finds them for later sessions.
 */
#include "store/FtpConnection.h"

#include "store/BusyServer.h"

#include "core/FailureBox.h"
#include "core/OperationLog.h"
#include "core/Ports.h"
#include "core/RunState.h"
#include "store/Connectivity.h"

namespace sauvnet {

namespace {

const QString kNoAccessText = QStringLiteral("Aucune connection à Internet possible !");
const QString kNoAccessTitle = QStringLiteral("Connection Internet");
const QString kOpeningText = QStringLiteral("Connection à internet ...");
const QString kOpenFailedText = QStringLiteral("Connection à internet impossible.");
const QString kConnectingText = QStringLiteral("Connection au site ...");
const QString kConnectFailedText = QStringLiteral("Connection au site impossible.");
const QString kConnectingLabel = QStringLiteral("Connexion au serveur ...");

// A server at its limit of connections or users (421) is asked again a few times.
bool logIn(FtpSession& session, RunState& state, ViewPort& view, const FtpTimeouts& timeouts)
{
    // Makes one attempt plus busyRetries more: with busyRetries=2, the third busy reply ends the
    // loop. Only ServerBusy is retried, each retry first waiting busySeconds, and a cancel during
    // the wait ends it.
    for (int retry = 0;; ++retry) {
        if (session.login())
            return true;
        if (session.lastFailure() != FtpFailure::ServerBusy || retry == timeouts.busyRetries
            || !WaitForBusyServer(state, view, timeouts.busySeconds))
            return false;
        // Puts the connecting text back after the countdown replaced it.
        view.setStatus(kConnectingText);
    }
}

} // namespace

bool EnsureOnline(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net)
{
    if (net.isOnline())
        return true;
    view.setTopmost(false); // lets a dial-up dialogue come in front
    bool online = false;
    if (net.canDial()) {
        // AutoDialed is true only when this call dialled successfully, so HangUpIfDialed hangs up
        // only a line this program opened.
        state.AutoDialed = net.dial();
        online = state.AutoDialed;
    } else {
        prompter.inform(kNoAccessText, kNoAccessTitle, Prompter::Icon::Exclamation);
    }
    view.setTopmost(true);
    return online;
}

std::unique_ptr<FtpSession> OpenInternetSession(RunState& state, ViewPort& view, const FtpTimeouts& timeouts)
{
    view.setStatus(kOpeningText);
    // The session yields to the view while it waits on the network, and reads the cancel flag to
    // know when to stop.
    FtpOptions options{timeouts, [&view] { view.yield(); }, [&state] { return state.Cancel.raised(); }};
    if (const OperationLog* log = state.log) {
        options.trace = [log](const QString& line) { log->write(QStringLiteral("ftp : ") + line); };
        // Dialogue tracing follows the log's verbose setting; without a log nothing is traced.
        options.dialogue = log->verbose();
    }
    options.tls = SessionTls(state);
    // Converts kilobytes per second to bytes: 64 gives 65536, and 0 stays 0.
    options.rateCap = qint64(state.rateCapKb) * 1024;
    // Runs when an authority vouched for the server's certificate. It records the server only the
    // first time, and saves it to the settings only when a program folder is known.
    options.tls.verified = [&state] {
        if (state.tls.verifiedServer == state.FtpServer)
            return;
        state.tls.verifiedServer = state.FtpServer;
        if (!state.ProgramDir.isEmpty())
            SaveVerifiedServer(state.files().settings(), state.FtpServer);
    };
    // Runs when a certificate without a known authority is trusted on first use. It records the
    // key against the current server in the run, logs its fingerprint and saves it when a program
    // folder is known.
    options.tls.trust = [&state](const QByteArray& key) {
        state.tls.keyServer = state.FtpServer;
        state.tls.trustedKey = key;
        if (state.log)
            state.log->write(QStringLiteral("certificat sans autorité connue, approuvé à sa première connexion : "
                                            "empreinte %1 enregistrée")
                                 .arg(QString::fromLatin1(key)));
        if (!state.ProgramDir.isEmpty())
            SaveTrustedKey(state.files().settings(), state.FtpServer, key);
    };
    auto session = std::make_unique<FtpSession>(state.FtpServer, state.FtpUser, state.FtpPassword, options);
    // A session that did not open is dropped, so the caller receives null.
    if (!session->isOpen()) {
        view.setStatus(kOpenFailedText);
        session.reset();
    }
    return session;
}

FtpTls SessionTls(const RunState& state)
{
    FtpTls tls;
    tls.mode = state.tls.mode;
    tls.trustedKey = state.tls.keyFor(state.FtpServer);
    // Set only for the server already recorded as vouched for by an authority.
    tls.authorityOnly = state.tls.verifiedServer == state.FtpServer;
    return tls;
}

void CloseInternetSession(std::unique_ptr<FtpSession>& session)
{
    session.reset();
}

void HangUpIfDialed(const RunState& state, Connectivity& net)
{
    if (state.AutoDialed)
        net.hangUp();
}

bool WithFtpConnection(RunState& state, ViewPort& view, Prompter& prompter, Connectivity& net, const FtpOperation& op,
                       const FtpTimeouts& timeouts)
{
    if (!EnsureOnline(state, view, prompter, net))
        return false;
    bool ran = false;
    std::unique_ptr<FtpSession> session = OpenInternetSession(state, view, timeouts);
    if (session) {
        view.setStatus(kConnectingText);
        // Not the last step's figures: the connection has no measure of its own.
        view.setProgressLabel(0, kConnectingLabel);
        view.setProgressLabel(1, QStringLiteral("N/A"));
        view.setProgressLabel(2, QStringLiteral("N/A"));
        view.setGauge(ViewPort::kGaugeWaiting);
        if (logIn(*session, state, view, timeouts)) {
            if (state.log)
                state.log->write(QStringLiteral("connecté à %1 (%2), %3%4")
                                     .arg(state.FtpServer, state.FtpUser,
                                          session->secured() ? QStringLiteral("connexion chiffrée (TLS)")
                                                             : QStringLiteral("connexion en clair"),
                                          state.rateCapKb > 0
                                              ? QStringLiteral(", débit limité à %1 Ko/s").arg(state.rateCapKb)
                                              : QString()));
            op(*session);
            ran = true;
        } else {
            // Passes the session's failure cause for the box, with the text saying nothing was
            // changed.
            TellFailure(state, view, prompter, kConnectFailedText, kNothingChangedText, session->failureCause());
        }
        // Closes the session before hanging up, while the line is still available.
        CloseInternetSession(session);
    }
    HangUpIfDialed(state, net);
    if (state.Cancel.raised())
        view.setStatus(kCancelledText);
    return ran;
}

} // namespace sauvnet
