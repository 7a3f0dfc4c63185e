#pragma once

#include <QString>
#include <functional>

namespace sauvnet {

// Sauvnet.log in the program folder: each operation, its steps and its outcome, one dated
// line each, for whoever must find out later why a night's backup failed. Kept under
// kMaxBytes: the older lines move to Sauvnet.log.1, which the next move replaces.
class OperationLog {
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    // program: the name written on each line ("Sauvnet", "sauvnet-cli").
    OperationLog(const QString& programDir, const QString& program);

    // Appends text, one line per line of it; safe from any thread.
    void write(const QString& text) const;
    // Also hands every line written to echo (the command line's --verbose), and asks for
    // the FTP dialogue itself.
    void setEcho(std::function<void(const QString& line)> echo) { m_echo = std::move(echo); }
    bool verbose() const { return bool(m_echo); }
    QString path() const { return m_path; }

private:
    QString m_path;
    QString m_program;
    std::function<void(const QString&)> m_echo;
};

struct RunState;
// The first line of an operation's entry: the program's mode, the dossier and destination.
QString OperationStartText(const RunState& state);

} // namespace sauvnet
