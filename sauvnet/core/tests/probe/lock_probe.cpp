// A run of a program folder in a process of its own, for the lock's tests: takes the
// folder's lock as Sauvnet does and, while holding it, makes sure it is alone.
//   lock_probe FOLDER MILLISECONDS
// Exit status: 0 ran alone for that long; 1 the lock was held elsewhere; 3 another run
// was inside at the same time; 4 the lock could not be set.
#include "core/ProgramLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

using namespace sauvnet;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const ProgramLock lock(args[1], QStringLiteral("Sauvnet"));
    if (lock.outcome() == ProgramLock::Outcome::HeldElsewhere)
        return 1;
    if (!lock.taken())
        return 4;
    // Made only if absent: a second run inside would find it.
    const QByteArray inside = QFile::encodeName(args[1] + QStringLiteral("/inside"));
    const int fd = ::open(inside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return 3;
    QThread::msleep(args[2].toULong());
    ::unlink(inside.constData());
    ::close(fd);
    return 0;
}
