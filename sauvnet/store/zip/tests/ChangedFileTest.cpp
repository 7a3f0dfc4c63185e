// A dossier file that changes while it is packed never enters the archive torn: the add
// fails and names it, whatever path its member takes (stored or deflated, whole or in
// pieces, either cipher).
#include "store/zip/DeflatePipeline.h"
#include "store/zip/ListedFile.h"
#include "store/zip/ZipArchive.h"
#include "store/zip/tests/ZipFixtures.h"

#include "testsupport/Noise.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace sauvnet {

namespace {

// The password of every archive built here.
const QString kPassword = QStringLiteral("KEYP00123");

enum class Change { None, Grows, Shrinks, RewrittenInPlace, GrowsThenSetBack };

// Shared with onRead: done makes sure the target is changed only once per case, and it is atomic
// so the flag can be set from any thread that reads the file.
struct Target {
    QString path;
    Change change = Change::None;
    std::atomic<bool> done{false};
};
Target target;

struct stat statOf(const QString& path)
{
    // A failed stat leaves every field zero.
    struct stat sb {};
    ::stat(QFile::encodeName(path).constData(), &sb);
    return sb;
}

bool newer(const timespec& a, const timespec& b)
{
    // Seconds first, then nanoseconds within the same second.
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// The kernel's clock for file times moves by ticks: a write in the same tick as the
// listing would leave the change time as it was.
void waitForTheNextTick(const QString& path)
{
    // Touches a probe file until its change time passes the target's, for at most 5 seconds, so
    // the next write to the target lands in a later tick.
    const timespec listed = statOf(path).st_ctim;
    const QString probe = path + QStringLiteral(".tick");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        QFile touched(probe);
        if (touched.open(QIODevice::WriteOnly))
            touched.write("t");
        touched.close();
        if (newer(statOf(probe).st_ctim, listed))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QFile::remove(probe);
}

// As a program writing the file, or a user who then sets its size and time back.
void change(const QString& path, Change how)
{
    // Taken before the wait and the change, so the times set back are the ones from before the
    // change.
    const struct stat before = statOf(path);
    waitForTheNextTick(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    switch (how) {
    // Unchanged: the file is opened but never written.
    case Change::None: return;
    case Change::Grows:
        file.seek(file.size());
        file.write(QByteArray(5000, 'G'));
        return;
    // Grows and Shrinks return without setting the times back, so the new size and modification
    // time remain.
    case Change::Shrinks: file.resize(file.size() / 2); return;
    // Eight bytes overwritten at the start: the size stays the same, and the break leads to the
    // times being set back.
    case Change::RewrittenInPlace: file.write("RECTIFIE"); break;
    case Change::GrowsThenSetBack:
        file.seek(file.size());
        file.write(QByteArray(5000, 'G'));
        file.flush();
        // The file ends at its old size, with the times about to be set back too; only its content
        // history differs.
        file.resize(before.st_size);
        break;
    }
    file.close();
    // utimensat restores access and modification times; the kernel still moves the change time,
    // which cannot be set this way.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// Installed as ListedFile::afterRead: the first read of the target changes it, and every later
// read leaves it alone.
void onRead(const QString& path, qint64)
{
    if (path == target.path && !target.done.exchange(true))
        change(path, target.change);
}

// Numbered lines cut to size: text that deflate compresses well.
QByteArray text(qsizetype size)
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < size; ++i)
        bytes += QByteArray::number(i) + " VENTE 706000\r\n";
    return bytes.left(size);
}

// Pieces of a few kilobytes, so that a large file stays small here.
struct SmallPieces {
    // The sizes in force before the test, put back by the destructor.
    DeflatePipeline::Sizes saved = DeflatePipeline::sizes;
    SmallPieces()
    {
        // A 200,000-byte member is then split into several pieces, while a 20,000-byte one stays
        // whole.
        DeflatePipeline::sizes = {64 * 1024, 16 * 1024};
        ListedFile::afterRead = onRead;
    }
    ~SmallPieces()
    {
        DeflatePipeline::sizes = saved;
        ListedFile::afterRead = nullptr;
    }
};

} // namespace

TEST(ChangedFile, AFileChangedWhileItIsReadFailsTheAddAndIsNamed)
{
    // Holds the small sizes and the hook for the whole test.
    const SmallPieces pieces;
    struct Member {
        const char* what;
        qsizetype size;
        bool compressible;
    };
    const Member members[] = {{"small, deflated", 20000, true},
                              {"small, incompressible", 20000, false},
                              {"large, in pieces, deflated", 200000, true},
                              {"large, in pieces, incompressible", 200000, false}};
    const std::pair<const char*, Change> changes[] = {{"unchanged", Change::None},
                                                      {"grows", Change::Grows},
                                                      {"shrinks", Change::Shrinks},
                                                      {"rewritten in place, time set back", Change::RewrittenInPlace},
                                                      {"grows, then size and time set back", Change::GrowsThenSetBack}};
    // 2 ciphers, 4 members and 5 changes: 40 archives, each in a new directory.
    for (const ZipEncryption encryption : {ZipEncryption::Aes256, ZipEncryption::Traditional}) {
        for (const Member& member : members) {
            for (const auto& [what, how] : changes) {
                SCOPED_TRACE(std::string(encryption == ZipEncryption::Aes256 ? "AES, " : "traditional, ") + member.what
                             + ", " + what);
                const TempDir dir;
                // Two untouched files around the changed one, so the failure must name the right
                // member.
                dir.write(QStringLiteral("Dossier/Banque.dat"), text(3000));
                const QString changed = dir.write(QStringLiteral("Dossier/Comp2025.dat"),
                                                  member.compressible ? text(member.size) : Noise(member.size));
                dir.write(QStringLiteral("Dossier/Guide.dat"), text(70000));
                target.path = changed;
                target.change = how;
                // Reset for each case, so that the hook fires again.
                target.done = false;

                const ZipAddResult added = ZipAdd(dir.file(QStringLiteral("Temp.zip")),
                                                  dir.file(QStringLiteral("Dossier/*.*")), kPassword, encryption);
                // The hook must have fired, or the case would test nothing.
                EXPECT_TRUE(target.done);
                if (how == Change::None) {
                    EXPECT_EQ(added.status, ZipStatus::Ok);
                    continue;
                }
                // Every change, even one with size and times set back, must fail the add.
                EXPECT_EQ(added.status, ZipStatus::ReadFailed);
                EXPECT_EQ(added.fault.kind, ZipFault::Kind::FileChanged);
                EXPECT_EQ(added.fault.path, changed);
                EXPECT_EQ(ZipFaultText(added.fault, dir.file(QStringLiteral("Dossier"))),
                          QStringLiteral("Le fichier 'Comp2025.dat' a été modifié pendant sa compression : fermez le "
                                         "programme qui l'utilise, puis recommencez."));
                // No archive is left, not even a hidden or temporary one whose name starts with
                // "Temp.zip".
                EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Temp.zip*")}, QDir::Files | QDir::Hidden),
                          QStringList());
            }
        }
    }
}

} // namespace sauvnet
