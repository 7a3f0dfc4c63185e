// "Liste des Fichiers Tampon sur Internet", offscreen, against the FTP fixture.
#include "receive/ListeTpFrm.h"
#include "testsupport/RecordingView.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/transfer/ReceptionTestSupport.h"
#include "transfer/DossierListModel.h"
#include "transfer/ReceiveTampon.h"
#include "widgets/LocalStateIcons.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

using namespace reception;

namespace {

// Opens the Tampon list form offscreen on an FTP fixture and checks what it lists, how it sorts,
// and how choosing a row fills the run state. TamponShelf fills the destination's remote folder
// and the local dossiers. OpenList builds the form over the shelf's state with a scripted
// prompter, shows it and waits for the listing to end. The tests then read the tree view's model,
// click its buttons and header, and check the prompter's boxes and the state's DossierNum,
// DossierTitle and DossierPath. One test passes the chosen dossier to ReceiveTampon to show that
// the chosen archive is the one received.
const QString kCaption = QStringLiteral("Liste des Fichiers Tampon sur Internet - AGA10");

// The destination's folder with every kind of entry, and the local dossiers beside the
// current one (P00123, the station's own).
struct TamponShelf {
    FtpFixture fx;
    Station station;
    // The same bytes are zipped for P00123 and P00125, so a received copy can be compared against
    // this field.
    QByteArray tampon = SampleTampon(20);

    // kind picks the fixture account and defaults to "rw"; station is built from fx, which the
    // member order makes exist first.
    explicit TamponShelf(const char* kind = "rw") : fx(FtpFixture::forTest(QString::fromLatin1(kind))), station(fx)
    {
        const QString folder = fx.agaFolder(kAga);
        // ArchiveName() with no arguments names the current dossier's archive, whose row is
        // expected as P00123 with the same title locally and remotely.
        PlaceRemote(folder, ArchiveName(), TamponArchive(tampon, kZipKey + kNum));
        PlaceRemote(folder, ArchiveName(QStringLiteral("P00125"), QStringLiteral("DUPONT, SARL")),
                    TamponArchive(tampon, kZipKey + QStringLiteral("P00125")));
        // These three hold plain bytes. 1500 and 300 bytes are both expected to show as 1 Ko, and
        // the empty one as 0 Ko, which pins down how the size column rounds.
        PlaceRemote(folder, ArchiveName(QStringLiteral("S00126"), QStringLiteral("SANS TITRE")), QByteArray(1500, 'x'));
        PlaceRemote(folder, ArchiveName(QStringLiteral("P00127"), QStringLiteral("NOUVEAU")), QByteArray(300, 'x'));
        PlaceRemote(folder, ArchiveName(QStringLiteral("P00128"), QStringLiteral("DUPONT S.A.")), QByteArray());
        // Not Tampon archives, or not listed: a backup, a foreign name, a lower-case
        // number, a folder, and a number that would leave the dossiers' folder.
        PlaceRemote(folder, QStringLiteral("P00123-Société Générale.zip"), QByteArray(10, 'x'));
        PlaceRemote(folder, ArchiveName(QStringLiteral("X00123"), QStringLiteral("NOM")), QByteArray(10, 'x'));
        PlaceRemote(folder, ArchiveName(QStringLiteral("p00129"), QStringLiteral("MINUSCULE")), QByteArray(10, 'x'));
        QDir(folder).mkdir(ArchiveName(QStringLiteral("P00001"), QStringLiteral("A")));
        PlaceRemote(folder, ArchiveName(QStringLiteral("P..\\.."), QStringLiteral("EVASION")), QByteArray(10, 'x'));

        // These give each local state: P00125 has a title that differs from its remote one, S00126
        // has no title, and P00128 matches. P00127 has no local dossier, so it is expected as
        // Absent.
        MakeLocalDossier(station.dossiers(), QStringLiteral("P00125"), QStringLiteral("DUPONT, SARL"));
        MakeLocalDossier(station.dossiers(), QStringLiteral("S00126"), std::nullopt);
        MakeLocalDossier(station.dossiers(), QStringLiteral("P00128"), QStringLiteral("DUPONT S.A."));
    }
};

// prompter, net and shown are declared before form, so they exist when form is built with
// references to them and with a callback that counts its calls in shown.
struct OpenList {
    ScriptedPrompter prompter;
    PermanentConnectivity net;
    int shown = 0;
    ListeTpFrm form;

    explicit OpenList(RunState& state) : form(state, prompter, net, [this] { ++shown; })
    {
        form.setTimeouts(FtpTimeouts{3, 3});
    }
    bool open()
    {
        form.show();
        // Annuler becoming enabled is taken as the sign that the listing has ended; open() returns
        // what WaitUntil reports.
        return WaitUntil([this] { return form.bouton(ListeTpFrm::Annuler)->isEnabled(); });
    }
    // Finds the row whose first column shows number and returns its cell in column. An invalid
    // index comes back when no row matches, and callers assert against that.
    QModelIndex indexOf(const QString& number, int column = 0) const
    {
        const auto* model = form.listFich()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() == number)
                return model->index(r, column);
        }
        return {};
    }
    // Rows in the order the model now holds them, so the result reflects any sort applied through
    // the header.
    QStringList numbersShown() const
    {
        QStringList out;
        const auto* model = form.listFich()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, 0).data().toString();
        return out;
    }
    void ok() { QTest::mouseClick(form.bouton(ListeTpFrm::Ok), Qt::LeftButton); }
};

// QIcon has no equality by content, so icons are compared by rendering each at 16 by 16 pixels and
// comparing the images.
QImage imageOf(const QVariant& icon)
{
    return icon.value<QIcon>().pixmap(16, 16).toImage();
}

} // namespace

TEST(ListeTpFrm, ListsTheTamponArchivesWithTheirLocalState)
{
    TamponShelf shelf;
    OpenList list(shelf.station.state);
    ASSERT_TRUE(list.open());

    EXPECT_EQ(list.form.windowTitle(), kCaption);
    // Five of the ten entries placed on the shelf are counted. The backup, the foreign and
    // lower-case names, the folder and the escaping number are left out.
    EXPECT_EQ(list.form.statBar()->currentMessage(), QStringLiteral("Total : 5 fichier(s) tampon"));
    const QAbstractItemModel* model = list.form.listFich()->model();
    const QStringList headers = {QStringLiteral("N° Dossier"), QStringLiteral("Intitulé du dossier sur Internet"),
                                 QStringLiteral("Intitulé du dossier local"), QStringLiteral("Taille du fichier"),
                                 QStringLiteral("Date du fichier")};
    ASSERT_EQ(model->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), headers[c]);

    // A null size skips the size check for the two real zip archives, whose byte count depends on
    // compression. The other three have fixed byte counts.
    const struct {
        const char* number;
        const char* remote;
        const char* local;
        const char* size;
        LocalState state;
    } rows[] = {
        {"P00123", "Société Générale", "Société Générale", nullptr, LocalState::SameTitle},
        {"P00125", "DUPONT, SARL", "DUPONT", nullptr, LocalState::OtherTitle},
        {"S00126", "SANS TITRE", "Intitulé non précisé", "1 Ko", LocalState::OtherTitle},
        {"P00127", "NOUVEAU", "Pas de dossier", "1 Ko", LocalState::Absent},
        {"P00128", "DUPONT S.A.", "DUPONT S.A", "0 Ko", LocalState::SameTitle},
    };
    QStringList expectedNumbers;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.number);
        const QString number = QString::fromLatin1(r.number);
        expectedNumbers << number;
        const QModelIndex index = list.indexOf(number);
        ASSERT_TRUE(index.isValid());
        auto cell = [&](int c, int role = Qt::DisplayRole) { return model->index(index.row(), c).data(role); };
        EXPECT_EQ(cell(DossierListModel::RemoteTitle).toString(), QString::fromUtf8(r.remote));
        EXPECT_EQ(cell(DossierListModel::LocalTitle).toString(), QString::fromUtf8(r.local));
        if (r.size) {
            EXPECT_EQ(cell(DossierListModel::Size).toString(), QString::fromUtf8(r.size));
        }
        // Date and time, in the station's zone (UTC 23:30 + 1 hour).
        EXPECT_TRUE(cell(DossierListModel::Date).toString().endsWith(QStringLiteral("00:30")))
            << cell(DossierListModel::Date).toString().toStdString();
        // TagRole carries the LocalState as an int, and the decoration is that state's icon; both
        // must agree with the row's expected state.
        EXPECT_EQ(cell(0, DossierListModel::TagRole).toInt(), static_cast<int>(r.state));
        EXPECT_EQ(imageOf(cell(0, Qt::DecorationRole)), imageOf(LocalStateIcon(r.state)));
    }
    // Both lists are sorted before they are compared, because the order before any header click is
    // not asserted.
    QStringList shown = list.numbersShown();
    shown.sort();
    expectedNumbers.sort();
    EXPECT_EQ(shown, expectedNumbers);

    QHeaderView* header = list.form.listFich()->header();
    // Clicking five pixels into the first header section sorts by dossier number. Ascending string
    // order puts S00126 after every P number.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(list.numbersShown(), (QStringList{"P00123", "P00125", "P00127", "P00128", "S00126"}));
}

TEST(ListeTpFrm, ChoiceRefusedWithoutRowWarnedForAnotherTitleThenReceived)
{
    TamponShelf shelf;
    RunState& state = shelf.station.state;
    OpenList list(state);
    ASSERT_TRUE(list.open());

    // The first OK comes with no current row, so the form must show an information box, stay open
    // and leave DossierNum as it was.
    list.prompter.expectInfo();
    list.ok();
    ASSERT_EQ(list.prompter.texts(), QStringList{QStringLiteral("Sélectionnez d'abord un dossier !")});
    EXPECT_EQ(list.prompter.boxes().last().title, kCaption);
    EXPECT_EQ(list.prompter.boxes().last().icon, Prompter::Icon::Information);
    EXPECT_TRUE(list.form.isVisible());
    EXPECT_EQ(state.DossierNum, kNum);

    // P00125 is OtherTitle, so choosing it shows an exclamation warning but still accepts the
    // dialog. It fires the callback once and stores the number, the remote title and a path ending
    // in a slash.
    list.form.listFich()->setCurrentIndex(list.indexOf(QStringLiteral("P00125")));
    list.prompter.expectInfo();
    list.ok();
    EXPECT_EQ(list.prompter.texts().last(),
              QStringLiteral("Attention, un dossier avec un intitulé différent est déjà présent sur le poste local !"));
    EXPECT_EQ(list.prompter.boxes().last().icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(list.form.result(), QDialog::Accepted);
    EXPECT_EQ(list.shown, 1);
    EXPECT_EQ(state.DossierNum, QStringLiteral("P00125"));
    EXPECT_EQ(state.DossierTitle, QStringLiteral("DUPONT, SARL"));
    EXPECT_EQ(state.DossierPath, shelf.station.dossiers() + QStringLiteral("/P00125/"));

    // The chosen dossier is the one received.
    RecordingView view;
    ScriptedPrompter prompter;
    // Two yes answers for the confirmation questions, then an acknowledgment of the completion
    // box.
    prompter.answer(true).answer(true).expectInfo();
    EXPECT_TRUE(ReceiveTampon(shelf.station.ports(view, prompter), {true, true, CopyMode::DossierCompta}).done);
    QFile copy(shelf.station.dossiers() + QStringLiteral("/P00125/Tampon.dat"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), shelf.tampon);
    // With the second option on, the chosen archive leaves the server while the P00123 archive
    // stays, so the reception followed the new DossierNum.
    EXPECT_FALSE(
        RemoteExists(shelf.fx.agaFolder(kAga), ArchiveName(QStringLiteral("P00125"), QStringLiteral("DUPONT, SARL"))));
    EXPECT_TRUE(RemoteExists(shelf.fx.agaFolder(kAga), ArchiveName()));
}

TEST(ListeTpFrm, DoubleClickChoosesADossierNotYetHere)
{
    TamponShelf shelf;
    OpenList list(shelf.station.state);
    ASSERT_TRUE(list.open());
    QTreeView* view = list.form.listFich();
    // The single click makes P00127 the current row before the double click. As an Absent dossier,
    // it is accepted with no box at all.
    const QRect cell = view->visualRect(list.indexOf(QStringLiteral("P00127")));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(list.prompter.boxes().isEmpty());
    EXPECT_EQ(list.form.result(), QDialog::Accepted);
    EXPECT_EQ(shelf.station.state.DossierNum, QStringLiteral("P00127"));
    EXPECT_EQ(shelf.station.state.DossierTitle, QStringLiteral("NOUVEAU"));
    EXPECT_EQ(shelf.station.state.DossierPath, shelf.station.dossiers() + QStringLiteral("/P00127/"));
}

TEST(ListeTpFrm, NoListLeavesAnEmptyListTheReasonAndUsableButtons)
{
    // Each case spoils a freshly built shelf before the form exists, so the form's first listing
    // already fails.
    const struct {
        const char* what;
        std::function<void(TamponShelf&)> spoil;
        const char* status;
    } cases[] = {
        {"login refused", [](TamponShelf& s) { s.station.state.FtpPassword = QStringLiteral("wrong"); },
         "Connection au site impossible."},
        {"destination's folder missing on the server",
         [](TamponShelf& s) { s.station.state.AgaDest = QStringLiteral("AGA99"); },
         "Lecture des dossiers impossible : le dossier AGA99 est absent du site."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TamponShelf shelf;
        c.spoil(shelf);
        OpenList list(shelf.station.state);
        // Only the refused login shows a box while the form opens. Its acknowledgment is queued
        // before open(), and the count of texts later is 2 instead of 1.
        const bool loginFails = shelf.station.state.FtpPassword == QStringLiteral("wrong");
        if (loginFails)
            list.prompter.expectInfo();
        ASSERT_TRUE(list.open());
        EXPECT_EQ(list.form.listFich()->model()->rowCount(), 0);
        EXPECT_EQ(list.form.statBar()->currentMessage(), QString::fromUtf8(c.status));
        // OK stays enabled on an empty list. Pressing it gives the same no-selection box, and
        // Annuler then rejects with DossierNum unchanged.
        EXPECT_TRUE(list.form.bouton(ListeTpFrm::Ok)->isEnabled());
        list.prompter.expectInfo();
        list.ok();
        EXPECT_EQ(list.prompter.texts().last(), QStringLiteral("Sélectionnez d'abord un dossier !"));
        EXPECT_EQ(list.prompter.texts().size(), loginFails ? 2 : 1);
        QTest::mouseClick(list.form.bouton(ListeTpFrm::Annuler), Qt::LeftButton);
        EXPECT_EQ(list.form.result(), QDialog::Rejected);
        EXPECT_EQ(shelf.station.state.DossierNum, kNum);
    }
}

} // namespace sauvnet
