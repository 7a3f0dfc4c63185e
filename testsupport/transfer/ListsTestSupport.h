#pragma once

#include "core/Codec.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace sauvnet {

inline std::filesystem::path RemotePath(const QString& folder, const QString& name)
{
    return std::filesystem::path(folder.toStdString()) / ToAnsi(name).toStdString();
}

inline bool RemoteExists(const QString& folder, const QString& name)
{
    return std::filesystem::exists(RemotePath(folder, name));
}

// A file of the FTP fixture's folder, named by its Windows-1252 bytes as the server keeps
// them, `size` bytes long (sparse), optionally with a last write time.
inline void PlaceRemote(const QString& folder, const QString& name, qint64 size = 10,
                        const QDateTime& lastWrite = QDateTime())
{
    const std::filesystem::path path = RemotePath(folder, name);
    {
        std::ofstream out(path, std::ios::binary);
    }
    std::filesystem::resize_file(path, std::uintmax_t(size));
    if (lastWrite.isValid()) {
        const std::chrono::sys_seconds time{std::chrono::seconds{lastWrite.toSecsSinceEpoch()}};
        std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(time));
    }
}

// A dossier folder <parent>/<number> with Dossier.dat, and Intitule.dat holding
// `titleFile` when given (Windows-1252).
inline void MakeLocalDossier(const QString& parent, const QString& number, std::optional<QString> titleFile)
{
    const QString folder = parent + QLatin1Char('/') + number;
    QDir().mkpath(folder);
    QFile(folder + QStringLiteral("/Dossier.dat")).open(QIODevice::WriteOnly);
    if (titleFile) {
        QFile f(folder + QStringLiteral("/Intitule.dat"));
        if (f.open(QIODevice::WriteOnly))
            f.write(ToAnsi(*titleFile));
    }
}

// Lets events run until `done` holds or `ms` passed.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace sauvnet
