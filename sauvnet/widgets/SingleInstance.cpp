/*
 * Keeps a single run per program folder. acquire takes the folder's ProgramLock and, only when it
 * is taken, opens a local server under a name derived from the folder. A later run calls
 * activateOther, which connects to that name and sends a window title as one line. The running
 * instance reads the line in onConnection and raises a matching visible top-level window. When
 * there is no name, no server is opened and activateOther returns false.
 */
#include "widgets/SingleInstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

namespace sauvnet {

namespace {
// Bounds both the connection and the write in activateOther.
constexpr int kTimeoutMs = 1000;
}

SingleInstance::SingleInstance(const QString& programName, const QString& programDir, QObject* parent)
    : QObject(parent), m_programName(programName), m_programDir(programDir),
      m_name(messengerName(programName, programDir))
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

QString SingleInstance::messengerName(const QString& programName, const QString& programDir)
{
    const QByteArray folder = ProgramLock::canonicalFolder(programDir).toUtf8();
    // Keeps the first 16 hex digits of the folder's SHA-256, so the name has a fixed length
    // whatever the folder's path: the program name, a dash, then 16 hex characters.
    const QString name =
        programName + u'-'
        + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
#ifdef Q_OS_WIN
    return name; // a pipe name; the user access option keeps other accounts out
#else
    // The user's runtime folder is the user's alone: nobody else can take the name first.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Empty when the platform reports no runtime folder; listen and activateOther then do nothing.
    return runtime.isEmpty() ? QString() : runtime + u'/' + name;
#endif
}

ProgramLock::Outcome SingleInstance::acquire()
{
    // Held in a member, so the lock lasts as long as this object.
    m_lock = std::make_unique<ProgramLock>(m_programDir, m_programName);
    if (m_lock->taken())
        listen();
    return m_lock->outcome();
}

void SingleInstance::listen()
{
    if (m_name.isEmpty())
        return;
    // Holding the lock, this is the folder's only run: a socket left there by a run that
    // died is stale.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // The result of listen is not checked: the run goes on without the server.
    m_server.listen(m_name);
}

bool SingleInstance::activateOther(const QString& title) const
{
    if (m_name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    // The newline ends the message; the receiver acts only on a whole line.
    socket.write(title.toUtf8() + '\n');
    socket.flush();
    const bool sent = socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    // sent reports only the write; it does not wait for the other run to raise its window.
    return sent;
}

void SingleInstance::onConnection()
{
    // Drains every pending connection; each socket deletes itself once it disconnects.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            // Only one line is read per readyRead; a partial line waits for more data.
            if (!socket->canReadLine())
                return;
            raiseWindowTitled(QString::fromUtf8(socket->readLine()).trimmed());
        });
    }
}

void SingleInstance::raiseWindowTitled(const QString& title)
{
    if (title.isEmpty())
        return;
    QWidget* match = nullptr;
    // An exact title wins at once; otherwise the first window in list order whose title starts
    // with the text is kept. Example: "Liste" matches "Liste - dossiers" when no window is titled
    // exactly "Liste".
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->windowTitle() == title) {
            match = w;
            break;
        }
        if (!match && w->windowTitle().startsWith(title))
            match = w;
    }
    if (!match)
        return;
    // A minimized window is restored first, so it comes back on screen as well as being raised.
    if (match->isMinimized())
        match->showNormal();
    match->raise();
    match->activateWindow();
}

} // namespace sauvnet
