// Giving an uploaded archive its final name without ever losing the previous one.
#include "RemoteReplace.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Remote files as name -> content. A server that refuses rename over an existing file,
// and renames that fail once they reach a given count.
class FakeRemote : public RemoteFiles {
public:
    // The whole remote state as name to content; each case compares this map in full, so a
    // leftover upload, a stale set-aside file or a missing target all show up as a mismatch.
    QMap<QString, QString> files;
    bool refusesOverwrite = true;
    QSet<int> failingRenames;   // 1-based numbers of rename calls that fail
    // Counts every call, including those that fail for other reasons, so a number in
    // failingRenames picks the n-th call whatever its arguments.
    int renames = 0;

    bool exists(const QString& path) override { return files.contains(path); }
    // A failing rename leaves the map untouched; with refusesOverwrite false an existing
    // destination is silently replaced.
    bool rename(const QString& from, const QString& to) override
    {
        ++renames;
        if (failingRenames.contains(renames) || !files.contains(from) || (refusesOverwrite && files.contains(to)))
            return false;
        // take() removes the source entry and hands its content to the destination, so the source
        // name disappears in the same step.
        files[to] = files.take(from);
        return true;
    }
    // True only when the name was present, since QMap::remove returns the count of entries
    // removed.
    bool remove(const QString& path) override { return files.remove(path) > 0; }
};

const QString kTarget = QStringLiteral("/BilvaronBAK/AGA28/P00123-DUPONT.zip");

} // namespace

// The hidden names keep the target's folder, put "~" before the file name and add a suffix, so
// they sit in the same remote folder; a bare name gets only the prefix and suffix.
TEST(RemoteReplace, HiddenNamesLieBesideTheArchive)
{
    EXPECT_EQ(UploadingName(kTarget), QStringLiteral("/BilvaronBAK/AGA28/~P00123-DUPONT.zip.envoi"));
    EXPECT_EQ(SetAsideName(kTarget), QStringLiteral("/BilvaronBAK/AGA28/~P00123-DUPONT.zip.ancien"));
    EXPECT_EQ(UploadingName(QStringLiteral("P1.zip")), QStringLiteral("~P1.zip.envoi"));
}

TEST(RemoteReplace, TargetAlwaysHoldsACompleteArchive)
{
    const QString up = UploadingName(kTarget);
    const QString aside = SetAsideName(kTarget);
    struct Case {
        const char* what;
        bool refusesOverwrite;
        bool hadPrevious;
        QSet<int> failingRenames;
        bool replaced;
    };
    // failingRenames numbers the rename calls ReplaceKeepingPrevious makes, in order, so each
    // failing case breaks one step of its sequence.
    const Case cases[] = {
        {"rename over accepted", false, true, {}, true},
        {"first backup", true, false, {}, true},
        {"rename over refused: previous set aside", true, true, {}, true},
        {"first backup, rename fails", true, false, {1}, false},
        {"setting aside fails", true, true, {2}, false},
        {"final rename fails: previous put back", true, true, {3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRemote remote;
        remote.refusesOverwrite = c.refusesOverwrite;
        remote.failingRenames = c.failingRenames;
        // Every case starts with the upload in place and a stale set-aside file, so the function
        // must cope with a name already taken by an earlier run.
        remote.files[up] = QStringLiteral("new");
        remote.files[aside] = QStringLiteral("left by an earlier run");
        if (c.hadPrevious)
            remote.files[kTarget] = QStringLiteral("old");

        EXPECT_EQ(ReplaceKeepingPrevious(remote, up, kTarget), c.replaced);
        // The upload name never appears in the expected map, so it must be gone even when the
        // replacement fails; e.g. "first backup, rename fails" expects only the stale set-aside
        // file, with no target at all.
        QMap<QString, QString> expected;
        if (c.replaced)
            expected[kTarget] = QStringLiteral("new");
        else if (c.hadPrevious)
            expected[kTarget] = QStringLiteral("old");
        // The stale set-aside file survives only where nothing had to be set aside: no previous
        // target, or a server that accepted renaming over it.
        if (!c.hadPrevious || (c.replaced && !c.refusesOverwrite))
            expected[aside] = QStringLiteral("left by an earlier run");
        EXPECT_EQ(remote.files, expected);
    }
}
