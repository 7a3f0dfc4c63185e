#pragma once

#include "core/Codec.h"
#include "core/RunState.h"
#include "store/Connectivity.h"
#include "store/zip/ZipArchive.h"
#include "testsupport/FtpFixture.h"
#include "testsupport/ManualClock.h"
#include "testsupport/TamponRecords.h"
#include "testsupport/TempDir.h"
#include "testsupport/transfer/ListsTestSupport.h"
#include "transfer/WorkflowPorts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

namespace sauvnet {

namespace reception {

inline const QString kAppTitle = QStringLiteral("Réception Bilvaron sur Internet - Version 2.08");
inline const QString kNum = QStringLiteral("P00123");
inline const QString kTitle = QStringLiteral("Société Générale");
inline const QString kZipKey = QStringLiteral("KEY");
inline const QString kAga = QStringLiteral("AGA10");
inline const QDateTime kSent(QDate(2024, 3, 14), QTime(23, 30), Qt::UTC);

// A Tampon.dat of `entries` records whose labels differ, so that it does not shrink to
// nothing in the archive.
inline QByteArray SampleTampon(int entries = 40)
{
    QByteArray bytes = TamponHeader();
    for (int i = 0; i < entries; ++i)
        bytes += TamponRecord(
            {.label = "ECRITURE " + QByteArray::number(i * 7919), .amount = QByteArray::number(i * 13.25, 'f', 2)});
    return bytes;
}

// The archive as Expedix sends it: Tampon.dat, password ZipKey + number (none when empty).
inline QByteArray TamponArchive(const QByteArray& tampon, const QString& password,
                                const QString& member = QStringLiteral("Tampon.dat"),
                                ZipEncryption encryption = ZipEncryption::Traditional)
{
    TempDir dir;
    dir.write(member, tampon);
    const QString zip = dir.file(QStringLiteral("a.zip"));
    if (ZipAdd(zip, dir.file(member), password, encryption).status != ZipStatus::Ok)
        return {};
    return dir.read(QStringLiteral("a.zip"));
}

// A file of the fixture's folder with these bytes, named as the server keeps names.
inline void PlaceRemote(const QString& folder, const QString& name, const QByteArray& bytes,
                        const QDateTime& lastWrite = kSent)
{
    const std::filesystem::path path = RemotePath(folder, name);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.constData(), bytes.size());
    }
    const std::chrono::sys_seconds time{std::chrono::seconds{lastWrite.toSecsSinceEpoch()}};
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(time));
}

inline QString ArchiveName(const QString& num = kNum, const QString& title = kTitle)
{
    return num + QLatin1Char('-') + title + QStringLiteral("-tp.zip");
}

// A program folder and a dossiers folder beside it, the run's state over the fixture's
// account, receiving dossier P00123 from AGA10.
struct Station {
    TempDir dir;
    RunState state;
    PermanentConnectivity net;
    ManualClock clock;

    explicit Station(const FtpFixture& fx)
    {
        QDir(dir.path()).mkpath(QStringLiteral("programme"));
        MakeLocalDossier(dossiers(), kNum, kTitle);
        state.AppTitle = kAppTitle;
        state.ProgramDir = dir.file(QStringLiteral("programme"));
        state.DossierPath = dossiers() + QLatin1Char('/') + kNum + QLatin1Char('/');
        state.DossierNum = kNum;
        state.DossierTitle = kTitle;
        state.AgaDest = kAga;
        state.ZipKey = kZipKey;
        state.UtcOffsetHours = 1;
        fx.apply(state);
    }
    QString dossiers() const { return dir.file(QStringLiteral("dossiers")); }
    QString program(const QString& name) const { return state.ProgramDir + QLatin1Char('/') + name; }
    WorkflowPorts ports(ViewPort& view, Prompter& prompter)
    {
        return WorkflowPorts{state, view, prompter, net, clock, FtpTimeouts{5, 5}, {0}};
    }
};

} // namespace reception

} // namespace sauvnet
