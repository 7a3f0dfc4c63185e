// A number, title or destination that would put a remote name outside the AGA folder is
// refused, with a box naming the field, before anything is packed or connected, by every
// workflow that names a dossier's archive; a listed name of that kind cannot be chosen.
#include "core/RemoteNameRules.h"
#include "testsupport/transfer/ListsTestSupport.h"
#include "testsupport/transfer/SendStation.h"
#include "transfer/DossierList.h"
#include "transfer/DossierSelection.h"
#include "transfer/LastBackup.h"
#include "transfer/ReceiveDossier.h"
#include "transfer/ReceiveTampon.h"
#include "transfer/RemoteBackupActions.h"
#include "transfer/SendDossier.h"
#include "transfer/TamponList.h"
#include "transfer/TamponSend.h"
#include "transfer/VerifyBackup.h"

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Wraps one workflow so that it answers a single bool. For Tampon sending, anything but Refused
// counts as having run, and for Tampon receiving, the done field counts.
struct Action {
    const char* what;
    std::function<bool(SendStation&)> run;
};

// Each of these seven workflows is run against each bad name below and must return false.
const Action kActions[] = {
    {"send", [](SendStation& st) { return SendDossier(st.ports()); }},
    {"restore",
     [](SendStation& st) {
         return ReceiveDossier(st.ports(), {TransferType::Complete, "2024"});
     }},
    {"date", [](SendStation& st) { return ShowLastBackupDate(st.ports()); }},
    {"delete", [](SendStation& st) { return DeleteBackup(st.ports()); }},
    {"verify", [](SendStation& st) { return VerifyBackup(st.ports()); }},
    {"send Tampon", [](SendStation& st) { return SendTampon(st.ports()) != TamponSendResult::Refused; }},
    {"receive Tampon", [](SendStation& st) { return ReceiveTampon(st.ports(), {true}).done; }},
};

struct BadName {
    DossierField field;
    QString value;
};

// Names that climb out with slashes or backslashes, a bare "..", a title carrying CR LF and a
// second line, a number starting with "~", and ".." as the destination.
const BadName kBadNames[] = {
    {DossierField::Title, "/../../AGA10/P00099-OTHER"},
    {DossierField::Title, "..\\..\\AGA10\\P00099-OTHER"},
    {DossierField::Title, ".."},
    {DossierField::Title, "X.zip\r\nDELE /BilvaronBAK/AGA10/P00099-OTHER.zip"},
    {DossierField::Number, "../AGA10/P00099"},
    {DossierField::Number, "~P00123"},
    {DossierField::Aga, ".."},
};

// Writes the bad value into the field that the entry names. Anything other than Number or Title
// goes to AgaDest.
void give(RunState& state, const BadName& name)
{
    // A reference into the state, so the assignment below changes the state itself.
    QString& field = name.field == DossierField::Number  ? state.DossierNum
                     : name.field == DossierField::Title ? state.DossierTitle
                                                         : state.AgaDest;
    field = name.value;
}

} // namespace

TEST(DossierNames, NamesLeavingTheAgaFolderAreRefusedBeforeAnyConnection)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    // Another association's backup, which the first title would name.
    PlaceRemote(fx.agaFolder("AGA10"), "P00099-OTHER.zip");
    for (const BadName& name : kBadNames) {
        for (const Action& action : kActions) {
            SCOPED_TRACE(std::string(action.what) + ": " + name.value.toStdString());
            // A fresh station for each pair, so the boxes, statuses and temporary zip seen below
            // come from this action alone.
            SendStation st(fx);
            st.writeDossier(BackupStation::sampleDossier());
            // Both a dossier and a Tampon file exist, so the workflows have real input to pack or
            // send.
            st.writeTampon(SendStation::tamponBytes(200));
            give(st.state, name);
            st.prompter.expectInfo();
            EXPECT_FALSE(action.run(st));
            // The expected text is built by RemoteNameRefusalText from the same field and value,
            // so exactly one refusal box naming that field is required.
            EXPECT_EQ(st.prompter.texts(), QStringList{RemoteNameRefusalText(name.field, name.value)});
            EXPECT_EQ(st.prompter.boxes().value(0).icon, Prompter::Icon::Exclamation);
            // No status, no busy change and no temporary zip mean the refusal came before
            // connecting or packing.
            EXPECT_TRUE(st.view.statuses.isEmpty());
            EXPECT_TRUE(st.view.busyChanges.isEmpty());
            EXPECT_FALSE(st.tempZipExists());
        }
        SendStation st(fx);
        give(st.state, name);
        // The window text for the last backup is expected to be empty for a bad name, with no box
        // scripted for it.
        EXPECT_EQ(LastBackupText(st.state, st.clock, {}), QString());
    }
    // Checked once over all the runs. The message lists any logins that did happen.
    EXPECT_TRUE(fx.logins().isEmpty()) << fx.logins().join(u' ').toStdString();
    // The other destination's archive must survive, and AGA28 must have received nothing.
    EXPECT_TRUE(RemoteExists(fx.agaFolder("AGA10"), "P00099-OTHER.zip"));
    EXPECT_TRUE(QDir(fx.agaFolder("AGA28")).isEmpty());
}

// A server may list names that no Sauvnet sent: the row shows, but choosing it is refused
// and the run keeps its dossier; a "set-aside" copy under such a name is not put back.
TEST(DossierNames, AListedNameLeavingTheFolderCannotBeChosen)
{
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"));
    const QString folder = fx.agaFolder("AGA28");
    const BadName listed[] = {
        {DossierField::Title, "..\\AGA10\\P00099-OTHER"},
        {DossierField::Title, "A\tB"},
        {DossierField::Title, ".."},
    };
    for (const BadName& name : listed) {
        // Each bad title is placed both as a backup and as a -tp archive, so each list is expected
        // to hold three rows.
        PlaceRemote(folder, "P00001-" + name.value + ".zip");
        PlaceRemote(folder, "P00001-" + name.value + "-tp.zip");
    }
    // On a server that reads "\" as a separator, putting it back would move it to AGA10.
    const QString aside = QStringLiteral("~..\\AGA10\\P00099-OTHER.zip.ancien");
    PlaceRemote(folder, aside);
    SendStation st(fx);
    st.state.AgaDest = QStringLiteral("AGA28");
    QList<DossierRow> backups;
    QList<DossierRow> tampons;
    ASSERT_TRUE(
        ConnectAndFill(st.state, st.view, st.prompter, st.net, [&](const QList<DossierRow>& r) { backups = r; }));
    ASSERT_TRUE(
        ConnectAndList(st.state, st.view, st.prompter, st.net, [&](const QList<DossierRow>& r) { tampons = r; }));
    ASSERT_EQ(backups.size(), std::size(listed));
    ASSERT_EQ(tampons.size(), std::size(listed));
    // Listing must leave the set-aside copy under its own name and must not put it back under the
    // name without "~" and ".ancien".
    EXPECT_TRUE(RemoteExists(folder, aside));
    EXPECT_FALSE(RemoteExists(folder, "..\\AGA10\\P00099-OTHER.zip"));
    const QString caption = QStringLiteral("AGA28 - Liste");
    const QString number = st.state.DossierNum;
    const QString title = st.state.DossierTitle;
    const QString path = st.state.DossierPath;
    for (qsizetype i = 0; i < backups.size(); ++i) {
        // ValidateSelection and ChooseTampon share one signature, so comparing the function
        // pointer picks the list that the row comes from.
        for (const auto& choose : {ValidateSelection, ChooseTampon}) {
            const DossierRow& row = choose == ValidateSelection ? backups[i] : tampons[i];
            SCOPED_TRACE(row.remoteTitle.toStdString());
            // The doubles are cleared for each choice, so exactly one refusal box is counted each
            // time.
            st.resetDoubles();
            st.prompter.expectInfo();
            EXPECT_FALSE(choose(&row, st.state, st.prompter, caption));
            EXPECT_EQ(st.prompter.texts(), QStringList{RemoteNameRefusalText(DossierField::Title, row.remoteTitle)});
            EXPECT_EQ(st.prompter.boxes().value(0).title, caption);
            // A refused choice must leave the number, title and path the run had before.
            EXPECT_EQ(st.state.DossierNum, number);
            EXPECT_EQ(st.state.DossierTitle, title);
            EXPECT_EQ(st.state.DossierPath, path);
        }
    }
}

} // namespace sauvnet
