/*
 * Provides the shared test material: a fixed dossier layout with reproducible file contents,
 * snapshots of folder trees, archives written directly through libzip, byte-level file reads and
 * writes, external tool runs and a check on progress logs. Tests typically write the dossier with
 * writeInto and pack it, then alter the bytes through ReadBytes and WriteBytes. Snapshots taken
 * before and after an operation are compared for equality.
 */
#include "store/zip/tests/ZipFixtures.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <zip.h>

namespace sauvnet {

QStringList DossierLayout::topFiles()
{
    // Fourteen names, which tests use both to write the dossier and as the exact member list an
    // archive of its top level must hold.
    return {"Dossier.dat",  "Intitule.dat", "Comp2024.dat",  "Ecri2024.dat", "Comp2025.dat",
            "Ecri2025.dat", "Jour2025.idx", "Notes2025.txt", "Guide.dat",    "Guide.idx",
            "Immob.dat",    "Immob.idx",    "Banque.dat",    "CptBloc1.dat"};
}

// Semi-compressible bytes that differ per file, with one file large enough to give the
// progress callback many steps.
QByteArray DossierLayout::contentOf(const QString& name)
{
    // The title file gets fixed short text and Immob.idx is empty, so tiny and empty members are
    // both exercised.
    if (name == QLatin1String("Intitule.dat"))
        return "MARTIN SARL\r\n";
    if (name == QLatin1String("Immob.idx"))
        return {};
    // Ecri2025 files get 614400 bytes and any other name gets 3000 plus 97 per character; for
    // example, Banque.dat has 10 characters and gets 3970.
    const int size = name.startsWith(QLatin1String("Ecri2025")) ? 600 * 1024 : 3000 + 97 * int(name.size());
    QByteArray bytes(size, Qt::Uninitialized);
    // Seeded from the name with the low bit forced on. Within a process the same name always
    // yields the same bytes, which lets tests regenerate the expected content.
    quint32 state = qHash(name) | 1u;
    for (int i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Every fourth byte is the top byte of a linear congruential step and looks random, while
        // the rest cycle through 'A' to 'W', so the content compresses only partly.
        bytes[i] = (i % 4 == 0) ? char(state >> 24) : char('A' + i % 23);
    }
    return bytes;
}

void DossierLayout::writeInto(const QString& folder)
{
    QDir().mkpath(folder + "/Archives");
    for (const QString& name : topFiles()) {
        QFile file(folder + '/' + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(contentOf(name));
    }
    QFile nested(folder + "/Archives/Comp2025.dat");
    if (nested.open(QIODevice::WriteOnly))
        nested.write("older copy in a sub-folder");
}

Snapshot TakeSnapshot(const QString& folder)
{
    Snapshot snapshot;
    const QDir root(folder);
    // Hidden entries and all sub-folders are walked, and keys are relative to folder, so two
    // snapshots match only when exactly the same paths exist.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        std::string state = "folder";
        // A file records the SHA-1 of its bytes and its modification time in ms, so even an
        // identical rewrite shows up, while a folder records only that it exists.
        if (!it.fileInfo().isDir())
            state = QCryptographicHash::hash(ReadBytes(path), QCryptographicHash::Sha1).toHex().toStdString() + ' '
                    + std::to_string(it.fileInfo().lastModified().toMSecsSinceEpoch());
        snapshot[root.relativeFilePath(path).toStdString()] = state;
    }
    return snapshot;
}

void CraftArchive(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& members, const char* password,
                  bool aes)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : members) {
        // libzip reads buffer sources when the archive is closed, so each member's bytes must
        // outlive zip_close, which the caller's list does. A freep of 0 leaves them owned by the
        // caller.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), quint64(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW);
        // Encryption is set member by member with the same password, so every added member is
        // encrypted the same way.
        if (password)
            zip_file_set_encryption(archive, quint64(index), aes ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE, password);
    }
    zip_close(archive);
}

void RecordNoModes(const QString& path)
{
    int error = 0;
    // Flags 0 opens only an existing archive; if that fails, count stays 0 and nothing is marked.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    const zip_int64_t count = archive ? zip_get_num_entries(archive, 0) : 0;
    for (zip_int64_t i = 0; i < count; ++i)
        zip_file_set_external_attributes(archive, quint64(i), 0, ZIP_OPSYS_DOS, 0x20); // the archive bit only
    zip_close(archive);
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

int RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds, and a timeout, a crash or a failed start all give -1.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

bool ToolAvailable(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool ProgressLog::isMonotonicToHundred() const
{
    // Requires a first value of 0, a last of 100, no step backwards and nothing above 100. For
    // example {0, 40, 40, 100} passes, while {0, 60, 50, 100} and an empty log fail.
    if (values.isEmpty() || values.first() != 0 || values.last() != 100)
        return false;
    for (qsizetype i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1] || values[i] > 100)
            return false;
    return true;
}

} // namespace sauvnet
