/*
 * Lets a second launch find the first through a named local socket and hand it a window title.
 * acquire probes the name: an answer means another instance runs; otherwise the leftover name is
 * removed and this instance listens. activateOther sends the title as one UTF-8 line, which
 * onConnection reads before raiseWindowTitled brings the matching visible window forward.
 */
#include "SingleInstance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalSocket>
#include <QWidget>

namespace {
constexpr int kTimeoutMs = 1000;
}

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_name(key)
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

SingleInstance::~SingleInstance() { m_server.close(); }

QString SingleInstance::keyFor(const QString& programName, const QString& programDir)
{
    // The folder enters the name as the first 12 hex digits of its SHA-1, so any path gives a
    // short name of fixed length. The user name keeps accounts apart.
    const QByteArray hash = QCryptographicHash::hash(programDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return programName + QLatin1Char('-') + qEnvironmentVariable("USER") + QLatin1Char('-') + QString::fromLatin1(hash);
}

bool SingleInstance::acquire()
{
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(kTimeoutMs)) {
        probe.disconnectFromServer();
        return false;
    }
    // Nobody answered: a socket file left by a crashed run is stale.
    QLocalServer::removeServer(m_name);
    // Limits connections to the socket to the same user.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(m_name);
}

bool SingleInstance::activateOther(const QString& title) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    socket.write(title.toUtf8() + '\n');
    socket.flush();
    // True means the line left this process within the timeout, not that a window was raised.
    const bool sent = socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::onConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            // Waits until a whole line has arrived; a partial one stays buffered for the next
            // readyRead.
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
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->windowTitle() == title) {
            match = w;
            break;
        }
        // An exact title wins at once. Otherwise the first visible window whose title begins with
        // the text is kept.
        if (!match && w->windowTitle().startsWith(title))
            match = w;
    }
    if (!match)
        return;
    if (match->isMinimized())
        match->showNormal();
    match->raise();
    match->activateWindow();
}
