#include "core/OperationLog.h"

#include "core/Paths.h"
#include "core/PrivateFile.h"
#include "core/RunState.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMutex>

namespace sauvnet {

namespace {

QMutex& logMutex()
{
    static QMutex mutex;
    return mutex;
}

QString olderHalf(const QString& path)
{
    return path + QStringLiteral(".1");
}

// The older lines go to path.1 once the log is full.
void keepBounded(const QString& path)
{
    if (QFile(path).size() < OperationLog::kMaxBytes)
        return;
    const QString older = olderHalf(path);
    QFile::remove(older);
    QFile::rename(path, older);
    NarrowPrivateFile(older); // a log an older version left readable by all
}

} // namespace

OperationLog::OperationLog(const QString& programDir, const QString& program)
    : m_path(JoinPath(programDir, QStringLiteral("Sauvnet.log"))), m_program(program)
{
    // The log itself is narrowed on its next write; its older half is not written again.
    NarrowPrivateFile(olderHalf(m_path));
}

void OperationLog::write(const QString& text) const
{
    const QString prefix = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")) + m_program
                           + QStringLiteral("[%1] ").arg(QCoreApplication::applicationPid());
    QString lines;
    for (const QString& line : text.split(QStringLiteral("\r\n")).join(u'\n').split(u'\n')) {
        lines += prefix + line + u'\n';
        if (m_echo)
            m_echo(line);
    }
    const QMutexLocker locker(&logMutex());
    keepBounded(m_path);
    QFile file;
    // A log that cannot be written never stops an operation.
    if (OpenPrivateForAppend(file, m_path))
        file.write(lines.toUtf8());
}

QString OperationStartText(const RunState& state)
{
    return QStringLiteral("début : %1 ; dossier %2 %3 ; destinataire %4")
        .arg(state.AppTitle, state.DossierNum, state.DossierTitle, state.AgaDest);
}

} // namespace sauvnet
