// Giving an uploaded archive its final name without ever losing the previous one, and
// mending what an interrupted run left beside it.
#include "transfer/RemoteReplace.h"
#include "transfer/SetAsideRecovery.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Remote files as name -> content, with their times. A server that refuses rename over
// an existing file, and renames that fail once they reach a given count.
class FakeRemote : public RemoteFiles {
public:
    // Full path to content; distinct contents let the tests tell which archive ended under which
    // name.
    QMap<QString, QString> files;
    // Modification times by path; rename moves the time with the content, and list reports a
    // default QDateTime for a path given none.
    QMap<QString, QDateTime> times;
    // True by default: a rename onto an existing name fails, as on servers that refuse to
    // overwrite.
    bool refusesOverwrite = true;
    QSet<int> failingRenames; // 1-based numbers of rename calls that fail
    // Counts every call, failed ones included, so failingRenames {3} fails the third call whatever
    // happened to the first two.
    int renames = 0;

    bool exists(const QString& path) override { return files.contains(path); }
    // The call is counted before any check; a rename from a missing path also fails, and a
    // successful one moves content and time together.
    bool rename(const QString& from, const QString& to) override
    {
        ++renames;
        if (failingRenames.contains(renames) || !files.contains(from) || (refusesOverwrite && files.contains(to)))
            return false;
        files[to] = files.take(from);
        times[to] = times.take(from);
        return true;
    }
    // True only when the path existed.
    bool remove(const QString& path) override { return files.remove(path) > 0; }
    // Lists every path under folder + '/' with that prefix cut off, as a file whose size is its
    // content's length; a path deeper than one level would appear with its sub-path.
    std::optional<QList<RemoteEntry>> list(const QString& folder) override
    {
        QList<RemoteEntry> entries;
        for (auto it = files.begin(); it != files.end(); ++it)
            if (it.key().startsWith(folder + QLatin1Char('/')))
                entries.append({it.key().mid(folder.size() + 1), false, it.value().size(), times.value(it.key())});
        return entries;
    }
};

const QString kFolder = QStringLiteral("/BilvaronBAK/AGA28");
const QString kTarget = kFolder + QStringLiteral("/P00123-DUPONT.zip");
// Reference time from which the tests set file ages.
const QDateTime kNow(QDate(2026, 12, 12), QTime(22, 0), Qt::UTC);

} // namespace

TEST(RemoteReplace, HiddenNamesAreEachRunsOwn)
{
    // The hidden names keep the folder, put '~' before the file name and add the run tag and
    // ".envoi" for an upload or ".ancien" for a set-aside copy; a bare name gets no folder.
    EXPECT_EQ(UploadingName(kTarget, QStringLiteral("poste-12-ab")), kFolder + "/~P00123-DUPONT.zip.poste-12-ab.envoi");
    EXPECT_EQ(SetAsideName(kTarget, QStringLiteral("poste-12-ab")), kFolder + "/~P00123-DUPONT.zip.poste-12-ab.ancien");
    EXPECT_EQ(UploadingName(QStringLiteral("P1.zip"), QStringLiteral("t")), QStringLiteral("~P1.zip.t.envoi"));
    // Each call yields a fresh tag, so two runs do not share hidden names.
    EXPECT_NE(NewRunTag(), NewRunTag());

    struct Case {
        const char* entry;
        HiddenName kind;
    };
    // HiddenNameOf accepts the tagged and the tagless forms for the given archive only: an extra
    // suffix after the kind, another dossier's name, or a name that reads as another title's
    // upload gives None.
    const Case cases[] = {
        {"~P00123-DUPONT.zip.poste-12-ab.envoi", HiddenName::Uploading},
        {"~P00123-DUPONT.zip.envoi", HiddenName::Uploading}, // earlier versions' names
        {"~P00123-DUPONT.zip.poste-12-ab.ancien", HiddenName::SetAside},
        {"~P00123-DUPONT.zip.ancien", HiddenName::SetAside},
        {"P00123-DUPONT.zip", HiddenName::None},
        {"~P00123-DUPONT.zip.zip.t.envoi", HiddenName::None}, // the backup of title "DUPONT.zip"
        {"~P00123-DUPONT.zip.t.envoi.x", HiddenName::None},
        {"~P00123-DUPONTS.zip.t.ancien", HiddenName::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HiddenNameOf(QString::fromUtf8(c.entry), QStringLiteral("P00123-DUPONT.zip")), c.kind) << c.entry;
}

TEST(RemoteReplace, TargetAlwaysHoldsACompleteArchive)
{
    const QString tag = NewRunTag();
    const QString up = UploadingName(kTarget, tag);
    const QString aside = SetAsideName(kTarget, tag);
    // failingRenames numbers rename calls; asideLeft means the previous archive ends only under
    // its set-aside name.
    struct Case {
        const char* what;
        bool refusesOverwrite;
        bool hadPrevious;
        QSet<int> failingRenames;
        Replacement result;
        bool asideLeft;
    };
    // Read with the case names, rename 1 is the upload onto the final name, 2 moves the previous
    // archive aside when 1 was refused, 3 is the final rename and 4 puts the previous back; a
    // failure at 1 or 2 gives RenamingRefused, a failure at 3 gives Failed.
    const Case cases[] = {
        {"rename over accepted", false, true, {}, Replacement::Done, false},
        {"first backup", true, false, {}, Replacement::Done, false},
        {"rename over refused: previous set aside", true, true, {}, Replacement::Done, false},
        {"first backup, renaming refused", true, false, {1}, Replacement::RenamingRefused, false},
        {"setting aside refused", true, true, {2}, Replacement::RenamingRefused, false},
        {"final rename fails: previous put back", true, true, {3}, Replacement::Failed, false},
        {"final rename and putting back fail", true, true, {3, 4}, Replacement::Failed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRemote remote;
        remote.refusesOverwrite = c.refusesOverwrite;
        remote.failingRenames = c.failingRenames;
        remote.files[up] = QStringLiteral("new");
        if (c.hadPrevious)
            remote.files[kTarget] = QStringLiteral("old");

        EXPECT_EQ(ReplaceKeepingPrevious(remote, up, kTarget, tag), c.result);
        // Expected content of the whole server: after Done only the new archive under the final
        // name, with no upload copy and no set-aside copy.
        QMap<QString, QString> expected;
        if (c.result == Replacement::Done)
            expected[kTarget] = QStringLiteral("new");
        else if (c.asideLeft)
            expected[aside] = QStringLiteral("old");
        else if (c.hadPrevious)
            expected[kTarget] = QStringLiteral("old");
        if (c.result == Replacement::RenamingRefused) // left for the caller to send again
            expected[up] = QStringLiteral("new");
        // Comparing the whole map also proves that the upload copy is gone after Failed.
        EXPECT_EQ(remote.files, expected);
        // The next operation on the backup finds it again.
        if (c.asideLeft) {
            // PutBackSetAside finds the copy from the target's name alone, without the run's tag.
            EXPECT_TRUE(PutBackSetAside(remote, kTarget));
            EXPECT_EQ(remote.files, (QMap<QString, QString>{{kTarget, QStringLiteral("old")}}));
        }
    }
}

TEST(RemoteReplace, NewestSetAsideCopyIsPutBackOnlyWhenTheArchiveIsMissing)
{
    FakeRemote remote;
    // Two set-aside copies of the same archive from runs "a" and "b", three and one day old, plus
    // another dossier's set-aside copy that must be left alone.
    remote.files[SetAsideName(kTarget, QStringLiteral("a"))] = QStringLiteral("older");
    remote.times[SetAsideName(kTarget, QStringLiteral("a"))] = kNow.addDays(-3);
    remote.files[SetAsideName(kTarget, QStringLiteral("b"))] = QStringLiteral("newer");
    remote.times[SetAsideName(kTarget, QStringLiteral("b"))] = kNow.addDays(-1);
    remote.files[kFolder + QStringLiteral("/~P00124-AUTRE.zip.c.ancien")] = QStringLiteral("another dossier's");
    // The copy with the newer time, from run b, is the one put back.
    ASSERT_TRUE(PutBackSetAside(remote, kTarget));
    EXPECT_EQ(remote.files.value(kTarget), QStringLiteral("newer"));
    EXPECT_FALSE(PutBackSetAside(remote, kTarget)); // present: nothing to do
    EXPECT_EQ(remote.files.value(kTarget), QStringLiteral("newer"));
    // An archive with no set-aside copy at all: nothing to put back, so false.
    EXPECT_FALSE(PutBackSetAside(remote, kFolder + QStringLiteral("/P00125-X.zip")));
}

TEST(RemoteReplace, OnlyUploadsOfDeadRunsAreRemoved)
{
    FakeRemote remote;
    const QString stale = UploadingName(kTarget, QStringLiteral("dead"));
    const QString going = UploadingName(kTarget, QStringLiteral("running"));
    const QString other = UploadingName(kFolder + QStringLiteral("/P00124-AUTRE.zip"), QStringLiteral("dead"));
    // All four start 25 hours old, then the running upload is made one minute old, so age alone
    // decides which of this archive's uploads counts as dead.
    for (const QString& name : {stale, going, other, kTarget}) {
        remote.files[name] = QStringLiteral("x");
        remote.times[name] = kNow.addSecs(-25 * 3600);
    }
    remote.times[going] = kNow.addSecs(-60);
    RemoveStaleUploads(remote, kTarget, kNow);
    // QMap keys are sorted and '~' sorts after 'P', so the order is the final archive, this
    // dossier's live upload, then the other dossier's stale upload, untouched because only
    // kTarget's uploads are examined.
    EXPECT_EQ(remote.files.keys(), (QStringList{kTarget, going, other}));
}

TEST(RemoteReplace, ListingPutsBackEveryBackupLeftOnlyUnderItsSetAsideName)
{
    FakeRemote remote;
    // Places a file in kFolder with the given content, aged the given number of days.
    const auto place = [&remote](const QString& name, const QString& content, int daysAgo) {
        remote.files[kFolder + '/' + name] = content;
        remote.times[kFolder + '/' + name] = kNow.addDays(-daysAgo);
    };
    place("P00123-DUPONT.zip", "current", 1);
    place("~P00123-DUPONT.zip.a.ancien", "left while current exists", 2);
    place("~P00124-MARTIN SA.zip.a.ancien", "older", 3);
    place("~P00124-MARTIN SA.zip.b.ancien", "newer", 2);
    place("~P00125-X-tp.zip.ancien", "Tampon of an earlier version", 1);
    place("~P00126-Y.zip.c.envoi", "upload", 1);
    // The listing is taken before the repair, and PutBackSetAsides must correct these entries too,
    // since the names checked below come from the list and not from the server.
    QList<RemoteEntry> entries = *remote.list(kFolder);
    PutBackSetAsides(remote, kFolder, entries);
    QStringList names;
    for (const RemoteEntry& e : entries)
        names << e.name;
    names.sort();
    // DUPONT keeps its hidden copy because its archive exists; MARTIN SA gets back the newer of
    // its two copies and still lists the older one hidden; the tagless "-tp" copy is put back too;
    // the upload is not touched.
    EXPECT_EQ(names,
              (QStringList{"P00123-DUPONT.zip", "P00124-MARTIN SA.zip", "P00125-X-tp.zip",
                           "~P00123-DUPONT.zip.a.ancien", "~P00124-MARTIN SA.zip.a.ancien", "~P00126-Y.zip.c.envoi"}));
    EXPECT_EQ(remote.files.value(kFolder + "/P00124-MARTIN SA.zip"), QStringLiteral("newer"));
    EXPECT_EQ(remote.files.value(kFolder + "/P00123-DUPONT.zip"), QStringLiteral("current"));
    EXPECT_EQ(remote.files.value(kFolder + "/P00125-X-tp.zip"), QStringLiteral("Tampon of an earlier version"));
}

} // namespace sauvnet
