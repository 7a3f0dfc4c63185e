#include "core/OperationLog.h"

#include "core/Paths.h"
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

// The older lines go to path.1 once the log is full.
void keepBounded(const QString& path)
{
    if (QFile(path).size() < OperationLog::kMaxBytes)
        return;
    const QString older = path + QStringLiteral(".1");
    QFile::remove(older);
    QFile::rename(path, older);
}

} // namespace

OperationLog::OperationLog(const QString& programDir, const QString& program)
    : m_path(JoinPath(programDir, QStringLiteral("Sauvnet.log"))), m_program(program)
{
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
    QFile file(m_path);
    // A log that cannot be written never stops an operation.
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(lines.toUtf8());
}

QString OperationStartText(const RunState& state)
{
    return QStringLiteral("début : %1 ; dossier %2 %3 ; destinataire %4")
        .arg(state.AppTitle, state.DossierNum, state.DossierTitle, state.AgaDest);
}

} // namespace sauvnet
