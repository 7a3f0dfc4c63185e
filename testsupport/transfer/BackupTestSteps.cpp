/*
 * Shared backup steps: sending with the success box allowed, sorting the recorded boxes into
 * information texts and questions, unpacking an archive into a map, and reading the first member's
 * encryption from its zip local header.
 */
#include "testsupport/transfer/BackupTestSteps.h"

#include "store/zip/ZipArchive.h"
#include "transfer/SendDossier.h"

#include <QDir>
#include <QFile>

namespace sauvnet {

bool SendAsBackup(BackupStation& station)
{
    // Only one information box is allowed, so a question or a second box fails the test.
    station.prompter.expectInfo();
    return SendDossier(station.ports());
}

QStringList InfoTexts(const ScriptedPrompter& prompter)
{
    QStringList texts;
    for (const ScriptedPrompter::Box& box : prompter.boxes())
        if (!box.question)
            texts << box.text;
    return texts;
}

int QuestionCount(const ScriptedPrompter& prompter)
{
    int n = 0;
    for (const ScriptedPrompter::Box& box : prompter.boxes())
        n += box.question ? 1 : 0;
    return n;
}

QMap<QString, QByteArray> UnpackArchive(const QString& archive, const QString& password)
{
    TempDir out;
    QMap<QString, QByteArray> files;
    // Any status other than Ok gives an empty map.
    if (ZipExtract(archive, password, QStringLiteral("*.*"), out.path()) != ZipStatus::Ok)
        return files;
    for (const QString& name : QDir(out.path()).entryList(QDir::Files))
        files.insert(name, out.read(name));
    return files;
}

int EncryptedMethod(const QString& archive)
{
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        return -2;
    // The local header starts with the "PK\x03\x04" signature, then version (2 bytes), flags at
    // offset 6 and method at offset 8, all little-endian.
    const QByteArray header = f.read(10);
    if (header.size() < 10 || !header.startsWith("PK\x03\x04"))
        return -2;
    const auto le16 = [&header](int at) { return quint8(header[at]) | quint8(header[at + 1]) << 8; };
    const int flags = le16(6);
    const int method = le16(8);
    // Bit 0 of the flags marks an encrypted member; -2 stands for a file that is unreadable or
    // does not start with a local header.
    return (flags & 1) ? method : -1;
}

} // namespace sauvnet
