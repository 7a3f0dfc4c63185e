/*
 * Starts or brings up a calculator. On Windows, a window of class SciCalc with the given title is
 * raised (and restored if iconic), and otherwise the program is opened through the shell.
 * Elsewhere, one CalculatorLauncher lasts for the whole process. It keeps the pid of the
 * calculator it started and starts another only once that process has ended or become a zombie.
 */
#include "receive/Calculator.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <shellapi.h>
#include <windows.h>
#else
#include <csignal>
#endif

namespace sauvnet {

CalculatorLauncher::CalculatorLauncher(QStringList candidates, QStringList searchPaths)
    : m_candidates(std::move(candidates)), m_searchPaths(std::move(searchPaths))
{
}

bool CalculatorLauncher::show()
{
    // A calculator started earlier that still runs is kept; no second copy is started.
    if (running())
        return true;
    for (const QString& name : m_candidates) {
        const QString path = QStandardPaths::findExecutable(name, m_searchPaths);
        qint64 pid = 0;
        // The first name found on the search path that starts wins. A name not found, or one that
        // fails to start, moves on to the next.
        if (!path.isEmpty() && QProcess::startDetached(path, {}, QString(), &pid)) {
            m_pid = pid;
            return true;
        }
    }
    return false;
}

bool CalculatorLauncher::running() const
{
#ifdef Q_OS_WIN
    // No pid check on Windows, so here show always tries to start one.
    return false;
#else
    // Signal 0 sends nothing; it only tests whether the pid exists and can be signalled.
    if (m_pid <= 0 || ::kill(static_cast<pid_t>(m_pid), 0) != 0)
        return false;
    // A process that ended but was not yet reaped still answers the signal test.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
    // Without a readable /proc entry, the signal test alone decides.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    // The state letter follows ") " after the command name. The last ')' is used because the name
    // itself may hold parentheses. "Z" marks a process that has ended.
    return close < 0 || line.mid(close + 2, 1) != "Z";
#endif
}

QStringList DesktopCalculators()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("xcalc")};
}

void ShowCalculator(const QString& windowTitle, const QString& program)
{
#ifdef Q_OS_WIN
    HWND calc = FindWindowW(L"SciCalc", reinterpret_cast<LPCWSTR>(windowTitle.utf16()));
    if (calc) {
        if (IsIconic(calc))
            ShowWindow(calc, SW_RESTORE);
        SetForegroundWindow(calc);
        return;
    }
    ShellExecuteW(nullptr, nullptr, reinterpret_cast<LPCWSTR>(program.utf16()), nullptr, nullptr, SW_SHOWNORMAL);
#else
    Q_UNUSED(windowTitle);
    Q_UNUSED(program);
    // Static, so the pid it started is remembered from one click to the next.
    static CalculatorLauncher launcher(DesktopCalculators());
    launcher.show();
#endif
}

} // namespace sauvnet
