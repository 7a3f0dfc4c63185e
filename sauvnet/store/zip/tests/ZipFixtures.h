#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <utility>

namespace sauvnet {

// A dossier folder as the accounting product leaves it: title and marker files, year
// files of two years, annex files (one of them empty), one look-alike that is no year file, and a sub-folder
// that no archive may take.
struct DossierLayout {
    static QStringList topFiles();
    static void writeInto(const QString& folder);
    static QByteArray contentOf(const QString& name);
};

// Everything below a folder (relative path -> digest of the bytes and modification time
// of each file, or "folder"), to prove a failed operation changed nothing.
using Snapshot = std::map<std::string, std::string>;
Snapshot TakeSnapshot(const QString& folder);

// An archive written straight with libzip, members stored under exactly the given names
// (the names a hostile archive could carry), encrypted with password when one is given.
void CraftArchive(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& members,
                  const char* password = nullptr, bool aes = false);

// Marks every member of the archive as written on a system without Unix modes, as the
// archives made on Windows are: they record none.
void RecordNoModes(const QString& path);

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// Runs an external tool; returns its exit code, or -1 when it cannot start.
int RunTool(const QString& program, const QStringList& arguments);
bool ToolAvailable(const QString& program);

// Percentages reported by one operation.
struct ProgressLog {
    QList<int> values;
    auto callback()
    {
        return [this](int percent) { values.append(percent); };
    }
    bool isMonotonicToHundred() const;
};

} // namespace sauvnet
