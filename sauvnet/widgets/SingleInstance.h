#pragma once

#include "core/ProgramLock.h"

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <memory>

namespace sauvnet {

// One running instance of a program per program folder. The folder's lock (ProgramLock)
// decides; the running instance also listens on a local socket of the user's own, where a
// later start asks it to raise the window whose title it sends. The socket only serves
// that request: when it cannot be set up, the run goes on all the same.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // programName: "Sauvnet" or "Expedix"; it names the lock file and the socket.
    SingleInstance(const QString& programName, const QString& programDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Taken: this instance is the folder's run. Otherwise another one runs, or the lock
    // could not be set.
    ProgramLock::Outcome acquire();
    // Asks the running instance to raise its top-level window titled `title` (exactly, or
    // failing that one whose title begins with it).
    bool activateOther(const QString& title) const;

    // The socket's full name, in the user's runtime folder; empty when there is none.
    static QString messengerName(const QString& programName, const QString& programDir);
    static void raiseWindowTitled(const QString& title);

private:
    void listen();
    void onConnection();

    QString m_programName;
    QString m_programDir;
    QString m_name;
    std::unique_ptr<ProgramLock> m_lock;
    QLocalServer m_server;
};

} // namespace sauvnet
