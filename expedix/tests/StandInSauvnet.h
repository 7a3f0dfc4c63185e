#pragma once

#include "expedix/TransferStart.h"
#include "testsupport/TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace sauvnet {

// A stand-in Sauvnet in a program folder: it records its start (arguments, working
// folder, the job file it found), then stays alive until the test releases it, so that a
// caller that waited for it would hang instead of passing.
class StandInSauvnet {
public:
    explicit StandInSauvnet(const TempDir& dir) : m_dir(dir)
    {
        const QString script =
            QStringLiteral("#!/bin/sh\n"
                           "d=$(dirname \"$0\")\n"
                           "{ echo \"started args=$#\"; cat \"$d/Sauvnet.tmp\"; } > \"$d/started.part\"\n"
                           "mv \"$d/started.part\" \"$d/started\"\n"
                           "i=0\n"
                           "while [ ! -e \"$d/release\" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
                           "echo finished > \"$d/finished\"\n");
        QFile::setPermissions(m_dir.write(QFileInfo(SauvnetProgramPath(m_dir.path())).fileName(), script.toUtf8()),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Waits up to `ms` for a file the stand-in writes.
    bool waitFor(const QString& name, int ms = 5000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(m_dir.file(name))) {
            if (timer.elapsed() > ms)
                return false;
            QThread::msleep(10);
        }
        return true;
    }
    bool started() const { return QFile::exists(m_dir.file("started")); }
    bool finished() const { return QFile::exists(m_dir.file("finished")); }
    QByteArray record() const { return m_dir.read("started"); }
    void release() const { m_dir.write("release", ""); }

private:
    const TempDir& m_dir;
};

} // namespace sauvnet
