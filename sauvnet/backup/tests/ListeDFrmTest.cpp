// The dossier list window, offscreen, against the FTP fixture.
#include "backup/ListeDFrm.h"
#include "backup/SauvnetFrm.h"
#include "core/RemoteNameRules.h"
#include "core/RunState.h"
#include "store/Connectivity.h"
#include "testsupport/FtpFixture.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/TempDir.h"
#include "testsupport/transfer/ListsTestSupport.h"
#include "transfer/DossierListModel.h"
#include "widgets/LocalStateIcons.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// The destination whose folder ListSetup fills.
const QString kAga = QStringLiteral("AGA44");

// The fixture's folder with one backup per local state, and the local dossiers beside
// the current one.
struct ListSetup {
    // fx is declared first because the constructor's body uses it to place the files.
    FtpFixture fx;
    TempDir local;
    RunState state;

    explicit ListSetup(const QString& kind = QStringLiteral("rw")) : fx(FtpFixture::forTest(kind))
    {
        const QString folder = fx.agaFolder(kAga);
        // The sizes 0, 100 and 2,500,000 give the order the sort test expects.
        PlaceRemote(folder, QStringLiteral("S00003-ABSENT.zip"), 0);
        PlaceRemote(folder, QStringLiteral("P00123-MARTIN SARL.zip"), 100);
        PlaceRemote(folder, QStringLiteral("P00125-MARTIN, DUPONT.zip"), 2'500'000);
        MakeLocalDossier(local.path(), QStringLiteral("P00123"), QStringLiteral("MARTIN SARL"));
        MakeLocalDossier(local.path(), QStringLiteral("P00125"), QStringLiteral("MARTIN, DUPONT"));
        // The fixture's connection settings are applied before the fields below, so the test
        // values win.
        fx.apply(state);
        state.AgaDest = kAga;
        // The current dossier has no remote backup and no local folder, so any row chosen differs
        // from it.
        state.DossierPath = local.path() + QStringLiteral("/P00001/");
        state.DossierNum = QStringLiteral("P00001");
        state.DossierTitle = QStringLiteral("CURRENT");
        state.ProgramDir = local.path();
    }
};

// prompter, net and initialised are declared before form, because members are built in declaration
// order and the form's constructor is given them.
struct OpenList {
    ScriptedPrompter prompter;
    ScriptedConnectivity net{true, false};
    int initialised = 0;
    ListeDFrm form;

    explicit OpenList(RunState& state, std::function<void()> initialise = {})
        : form(
            state, prompter, net, initialise ? std::move(initialise) : [this] { ++initialised; })
    {
        // Short timeouts keep failing connections quick.
        form.setTimeouts(FtpTimeouts{3, 3});
    }
    // Shows the list and waits for its first activation to end.
    bool open()
    {
        form.show();
        // Both buttons are disabled until the first reading ends, see the first test; Annuler
        // becoming enabled signals the end.
        return WaitUntil([this] { return form.bouton(ListeDFrm::Annuler)->isEnabled(); });
    }
    int rowOf(const QString& number) const
    {
        const auto* model = form.listFich()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() == number)
                return r;
        }
        // -1 when the number is not shown; select then gives an invalid index, clearing the
        // current row.
        return -1;
    }
    void select(const QString& number)
    {
        form.listFich()->setCurrentIndex(form.listFich()->model()->index(rowOf(number), 0));
    }
    QStringList numbersShown() const
    {
        QStringList out;
        const auto* model = form.listFich()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, 0).data().toString();
        return out;
    }
};

QImage imageOf(const QVariant& icon)
{
    // QIcon has no equality, so icons are compared as 16 by 16 images.
    return icon.value<QIcon>().pixmap(16, 16).toImage();
}

} // namespace

TEST(ListeDFrm, FillsOnceWithItsColumnsImagesAndCaption)
{
    ListSetup setup;
    OpenList list(setup.state);
    // Before the first activation neither button can be used.
    EXPECT_FALSE(list.form.bouton(ListeDFrm::Ok)->isEnabled());
    EXPECT_FALSE(list.form.bouton(ListeDFrm::Annuler)->isEnabled());
    ASSERT_TRUE(list.open());

    EXPECT_EQ(list.form.windowTitle(), QStringLiteral("AGA44 - Liste des Dossiers sur Internet"));
    EXPECT_TRUE(list.form.bouton(ListeDFrm::Ok)->isEnabled());
    EXPECT_EQ(list.form.bouton(ListeDFrm::Ok)->text(), QStringLiteral("&OK   "));
    EXPECT_EQ(list.form.bouton(ListeDFrm::Annuler)->text(), QStringLiteral("&Annuler"));
    EXPECT_EQ(list.form.statBar()->currentMessage(), QStringLiteral("Total : 3 dossier(s)"));
    // No row is preselected, so "&OK" right away has nothing to take.
    EXPECT_TRUE(list.form.listFich()->selectionModel()->selectedRows().isEmpty());

    const QAbstractItemModel* model = list.form.listFich()->model();
    const QStringList headers = {QStringLiteral("N° Dossier"), QStringLiteral("Intitulé du dossier sur Internet"),
                                 QStringLiteral("Intitulé du dossier local"), QStringLiteral("Taille du dossier"),
                                 QStringLiteral("Date du dossier")};
    ASSERT_EQ(model->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), headers[c]);
        const auto align = model->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // Only the size column is right-aligned.
        EXPECT_EQ(align.testFlag(Qt::AlignRight), c == DossierListModel::Size) << c;
    }

    const struct {
        const char* number;
        const char* remote;
        const char* local;
        const char* size;
        LocalState state;
    } rows[] = {
        {"P00123", "MARTIN SARL", "MARTIN SARL", "1 Ko", LocalState::SameTitle},
        {"P00125", "MARTIN, DUPONT", "MARTIN", nullptr, LocalState::OtherTitle},
        {"S00003", "ABSENT", "Pas de dossier", "0 Ko", LocalState::Absent},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.number);
        const int row = list.rowOf(QString::fromLatin1(r.number));
        ASSERT_GE(row, 0);
        auto cell = [&](int c, int role = Qt::DisplayRole) { return model->index(row, c).data(role); };
        EXPECT_EQ(cell(DossierListModel::RemoteTitle).toString(), QString::fromUtf8(r.remote));
        EXPECT_EQ(cell(DossierListModel::LocalTitle).toString(), QString::fromUtf8(r.local));
        if (r.size) {
            EXPECT_EQ(cell(DossierListModel::Size).toString(), QString::fromUtf8(r.size));
        }
        EXPECT_FALSE(cell(DossierListModel::Date).toString().isEmpty());
        // The row's local state is also held under TagRole in column 0, with the matching icon as
        // decoration.
        EXPECT_EQ(cell(0, DossierListModel::TagRole).toInt(), static_cast<int>(r.state));
        EXPECT_EQ(imageOf(cell(0, Qt::DecorationRole)), imageOf(LocalStateIcon(r.state)));
    }
    // The three states must also look different from each other.
    EXPECT_NE(imageOf(LocalStateIcon(LocalState::SameTitle)), imageOf(LocalStateIcon(LocalState::OtherTitle)));
    EXPECT_NE(imageOf(LocalStateIcon(LocalState::OtherTitle)), imageOf(LocalStateIcon(LocalState::Absent)));

    // Later activations read nothing again.
    PlaceRemote(setup.fx.agaFolder(kAga), QStringLiteral("P00200-LATE.zip"));
    list.form.hide();
    list.form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(list.form.windowTitle(), QStringLiteral("AGA44 - Liste des Dossiers sur Internet"));

    // A picture of the filled window, for looking at by eye; nothing checks it.
    list.form.grab().save(QStringLiteral("/tmp/ListeDFrm.png"));
}

TEST(ListeDFrm, KeepsTheServersOrderUntilAHeaderIsClicked)
{
    ListSetup setup;
    OpenList list(setup.state);
    ASSERT_TRUE(list.open());
    QStringList serverOrder;
    // The model's own row order is what the server listed.
    for (int r = 0; r < list.form.model()->rowCount(); ++r)
        serverOrder << list.form.model()->row(r).number;
    EXPECT_EQ(list.numbersShown(), serverOrder);

    QHeaderView* header = list.form.listFich()->header();
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // The first click sorts by size ascending: 0, 100, then 2,500,000 bytes.
    clickHeader(DossierListModel::Size);
    EXPECT_EQ(list.numbersShown(),
              (QStringList{QStringLiteral("S00003"), QStringLiteral("P00123"), QStringLiteral("P00125")}));
    // The second click sorts descending.
    clickHeader(DossierListModel::Size);
    EXPECT_EQ(list.numbersShown(),
              (QStringList{QStringLiteral("P00125"), QStringLiteral("P00123"), QStringLiteral("S00003")}));
    clickHeader(DossierListModel::Size); // third click: the server's order again
    EXPECT_EQ(list.numbersShown(), serverOrder);
}

TEST(ListeDFrm, FailedConnectionLeavesAnEmptyListAndUsableButtons)
{
    const struct {
        const char* what;
        bool online;
        bool badPassword;
        bool folderMissing;
        const char* status;
    } cases[] = {
        {"login refused", true, true, false, "Connection au site impossible."},
        {"no Internet access", false, false, false, ""},
        {"destination's folder missing on the server", true, false, true,
         "Lecture des dossiers impossible : le dossier AGA99 est absent du site."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListSetup setup;
        if (c.badPassword)
            setup.state.FtpPassword = QStringLiteral("wrong");
        if (c.folderMissing)
            setup.state.AgaDest = QStringLiteral("AGA99"); // the server has no such folder
        OpenList list(setup.state);
        // Replaces the scripted answers of the very object the form was given, before it is shown.
        list.net = ScriptedConnectivity(c.online, false);
        // The folder-missing case says so only in the status bar, so it expects no box.
        if (!c.online || c.badPassword)
            list.prompter.expectInfo(); // no access, or the failed login
        ASSERT_TRUE(list.open());
        EXPECT_EQ(list.form.statBar()->currentMessage(), QString::fromUtf8(c.status));
        EXPECT_EQ(list.form.listFich()->model()->rowCount(), 0);
        EXPECT_TRUE(list.form.bouton(ListeDFrm::Ok)->isEnabled());
        EXPECT_TRUE(list.form.bouton(ListeDFrm::Annuler)->isEnabled());
        // Every scripted box was shown, and no unexpected one appeared.
        EXPECT_TRUE(list.prompter.allAnswersUsed());
        // "&OK" with nothing to choose tells so and keeps the list open.
        list.prompter.expectInfo();
        QTest::mouseClick(list.form.bouton(ListeDFrm::Ok), Qt::LeftButton);
        EXPECT_EQ(list.prompter.boxes().last().text, QStringLiteral("Sélectionnez d'abord un dossier !"));
        EXPECT_TRUE(list.form.isVisible());
        QTest::mouseClick(list.form.bouton(ListeDFrm::Annuler), Qt::LeftButton);
        EXPECT_FALSE(list.form.isVisible());
        EXPECT_EQ(list.form.result(), QDialog::Rejected);
    }
}

// Control characters of a name are shown replaced; such a name cannot be part of a remote
// path, so choosing it is refused in a box that names the title, and the run keeps its
// dossier.
TEST(ListeDFrm, ControlCharactersOfServerNamesAreShownReplacedAndCannotBeChosen)
{
    ListSetup setup;
    // The title holds a tab, an escape and a delete; each should show as U+FFFD, while the
    // printable characters stay.
    PlaceRemote(setup.fx.agaFolder(kAga), QStringLiteral("P00124-A\tB\x1b[2JC\x7f.zip"));
    OpenList list(setup.state);
    ASSERT_TRUE(list.open());
    const int row = list.rowOf(QStringLiteral("P00124"));
    ASSERT_GE(row, 0);
    const auto* model = list.form.listFich()->model();
    EXPECT_EQ(model->index(row, DossierListModel::RemoteTitle).data().toString(),
              QStringLiteral("A\uFFFDB\uFFFD[2JC\uFFFD"));
    list.select(QStringLiteral("P00124"));
    list.prompter.expectInfo();
    QTest::mouseClick(list.form.bouton(ListeDFrm::Ok), Qt::LeftButton);
    EXPECT_EQ(list.prompter.texts(),
              QStringList{RemoteNameRefusalText(DossierField::Title, QStringLiteral("A\tB\x1b[2JC\x7f"))});
    EXPECT_TRUE(list.form.isVisible());
    // The run state keeps its dossier after the refusal.
    EXPECT_EQ(setup.state.DossierTitle, QStringLiteral("CURRENT"));
}

TEST(ListeDFrm, OkRefusesAnotherTitleAndHandsOverTheChosenDossier)
{
    ListSetup setup;
    OpenList refused(setup.state);
    ASSERT_TRUE(refused.open());
    // P00125's local title differs from its remote one, which "&OK" refuses.
    refused.select(QStringLiteral("P00125"));
    refused.prompter.expectInfo();
    QTest::mouseClick(refused.form.bouton(ListeDFrm::Ok), Qt::LeftButton);
    ASSERT_EQ(refused.prompter.boxes().size(), 1);
    EXPECT_EQ(refused.prompter.boxes()[0].title, QStringLiteral("AGA44 - Liste des Dossiers sur Internet"));
    EXPECT_EQ(refused.prompter.boxes()[0].icon, Prompter::Icon::Exclamation);
    EXPECT_TRUE(refused.form.isVisible());
    // A refused choice neither hands over nor changes the run state.
    EXPECT_EQ(refused.initialised, 0);
    EXPECT_EQ(setup.state.DossierNum, QStringLiteral("P00001"));

    // A double click acts as "&OK" and shows the dossier on the backup form.
    ScriptedPrompter formPrompter;
    // A real backup form, so the hand-over can be seen in its fields.
    SauvnetFrm backupForm(setup.state, formPrompter);
    OpenList chosen(setup.state, [&backupForm] { backupForm.InitialiseCompta(); });
    ASSERT_TRUE(chosen.open());
    QTreeView* view = chosen.form.listFich();
    const QRect cell = view->visualRect(view->model()->index(chosen.rowOf(QStringLiteral("S00003")), 1));
    // The single click makes the row current before the double click takes it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(chosen.form.isVisible());
    EXPECT_EQ(chosen.form.result(), QDialog::Accepted);
    EXPECT_EQ(setup.state.DossierNum, QStringLiteral("S00003"));
    EXPECT_EQ(setup.state.DossierTitle, QStringLiteral("ABSENT"));
    EXPECT_EQ(setup.state.DossierPath, setup.local.path() + QStringLiteral("/S00003/"));
    // A dossier taken from the list has a non-zero remote index. InitialiseCompta then offers only
    // the complete transfer, as checked below.
    EXPECT_EQ(setup.state.RemoteDossierIndex, 2);
    EXPECT_EQ(backupForm.findChild<QLineEdit*>(QStringLiteral("Txt0"))->text(), QStringLiteral("S00003"));
    EXPECT_EQ(backupForm.findChild<QLineEdit*>(QStringLiteral("Txt1"))->text(), QStringLiteral("ABSENT"));
    ASSERT_EQ(backupForm.typeTrfCb()->count(), 1);
    EXPECT_EQ(backupForm.typeTrfCb()->itemText(0), QStringLiteral("Dossier complet"));
}

TEST(ListeDFrm, TwoThousandBackupsFillTheList)
{
    ListSetup setup;
    const QString folder = setup.fx.agaFolder(kAga);
    for (int i = 0; i < 2000; ++i)
        PlaceRemote(folder, QStringLiteral("P%1-DOSSIER %1.zip").arg(i + 10000, 5, 10, QLatin1Char('0')), 4096 + i);
    OpenList list(setup.state);
    ASSERT_TRUE(list.open());
    // The 2,000 added backups plus the three of ListSetup.
    EXPECT_EQ(list.form.listFich()->model()->rowCount(), 2003);
    EXPECT_EQ(list.form.statBar()->currentMessage(), QStringLiteral("Total : 2003 dossier(s)"));
}

} // namespace sauvnet
