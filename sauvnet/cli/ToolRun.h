#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sauvnet {

// A system tool (systemctl, crontab) run to its end, found through PATH.
struct ToolResult {
    bool started = false; // false: not installed, or it did not end in time
    int exitCode = -1;
    QString out;
    QString err;

    bool ok() const { return started && exitCode == 0; }
    // Why it failed, for a message: its own words, or that it could not be run.
    QString failureText(const QString& program) const;
};

ToolResult RunTool(const QString& program, const QStringList& args, const QByteArray& input = {});

} // namespace sauvnet
