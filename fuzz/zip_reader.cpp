// An archive from the server, read as a restore and a reception read it: its first bytes,
// the central directory, every member deciphered and inflated with its checks, then the
// restore's extraction into a dossier folder.
#include "fuzz/FuzzInput.h"

#include "core/TitleFile.h"
#include "store/zip/ProgressMeter.h"
#include "store/zip/ZipArchive.h"
#include "store/zip/ZipReader.h"

#include <QDirIterator>

namespace {

using namespace sauvnet;

// The seeds in corpus/zip_reader are enciphered with it.
const QString kPassword = QStringLiteral("fuzz");

class Discard : public ZipReader::Output {
public:
    bool write(const char*, qint64) override { return true; }
};

void readEveryMember(const QString& archive, size_t size)
{
    ZipReader reader;
    // An odd-sized input leaves almost no memory for whole members, so that members larger
    // than a few hundred bytes take the streaming path.
    reader.shareMemoryWith(size % 2 != 0 ? 1 << 16 : 1);
    if (reader.open(archive) != ZipStatus::Ok)
        return;
    const QByteArray password = kPassword.toLatin1();
    reader.checkPassword(password);
    ProgressMeter meter({});
    reader.readAll(
        reader.all(), password, [](const ZipReader::Member&) { return std::make_unique<Discard>(); }, meter);
}

// Whatever the names in the archive, nothing lands outside the destination folder.
void extract(const QString& archive)
{
    const QString destination = QDir(FuzzFolder()).filePath(QStringLiteral("dossier"));
    ZipExtract(archive, kPassword, QStringLiteral("*.*"), destination);
    QDirIterator outside(FuzzFolder(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (outside.hasNext()) {
        const QString name = QFileInfo(outside.next()).fileName();
        FuzzCheck(name == QStringLiteral("archive.zip") || name == QStringLiteral("dossier"));
    }
    QDir(destination).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZipHeadCipher(FuzzBytes(data, std::min<size_t>(size, kZipHeadBytes)));
    const QString archive = WriteFuzzInput(QStringLiteral("archive.zip"), data, size);
    ZipArchiveCipher(archive);
    readEveryMember(archive, size);
    ZipReadMember(archive, kPassword, kTitleFile, kMaxTitleBytes);
    extract(archive);
    return 0;
}
