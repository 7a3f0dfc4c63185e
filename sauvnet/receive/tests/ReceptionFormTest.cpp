// The reception form's three buttons doing their work, offscreen, against the FTP fixture.
#include "core/IniFile.h"
#include "core/JobFile.h"
#include "core/ServerSettings.h"
#include "receive/ComptaVisuFrm.h"
#include "receive/ListeTpFrm.h"
#include "receive/Sauvnet2Frm.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/transfer/ReceptionTestSupport.h"
#include "transfer/ReceptionSettings.h"
#include "widgets/ProgressFrame.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace sauvnet {

using namespace reception;

namespace {

const QString kOther = QStringLiteral("P00125");
const QString kOtherTitle = QStringLiteral("MARTIN");

// Generous beside a list read from the local server, well inside CTest's time-out.
constexpr int kReadyMs = 10000;

// Ends the modal display of every window of type T, so that the click that opened it
// returns and the test goes on to fail rather than hang. A list refuses to close while it
// reads: tried again until the deadline.
template <typename T>
void closeAll(QDeadlineTimer deadline)
{
    bool refused = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<T*>(w) && w->isVisible())
            refused = !w->close() || refused;
    }
    if (refused && !deadline.hasExpired())
        QTimer::singleShot(20, [deadline] { closeAll<T>(deadline); });
}

// Runs `act` on the first visible window of type T once `ready` holds for it, from the
// event loop of the modal display that shows it. Polling from a timer, never waiting
// inside it: the timer may fire while the window is still reading its list. A window
// not ready by the deadline fails the test and is closed.
template <typename T>
void whenReady(std::function<bool(T&)> ready, std::function<void(T&)> act,
               QDeadlineTimer deadline = QDeadlineTimer(kReadyMs))
{
    QTimer::singleShot(20, [ready, act, deadline] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(w); found && found->isVisible() && ready(*found)) {
                act(*found);
                return;
            }
        }
        if (!deadline.hasExpired())
            return whenReady<T>(ready, act, deadline);
        ADD_FAILURE() << "no " << T::staticMetaObject.className() << " window ready within " << kReadyMs << " ms";
        closeAll<T>(QDeadlineTimer(kReadyMs));
    });
}

} // namespace

TEST(ReceptionForm, SearchViewAndReceiveTheChosenDossier)
{
    // The account name must fit the server settings record.
    const FtpFixture fx = FtpFixture::forTest(QStringLiteral("rw"), QStringLiteral("reception_form"));
    Station station(fx);
    const QByteArray tampon = SampleTampon(30);
    PlaceRemote(fx.agaFolder(kAga), ArchiveName(), TamponArchive(tampon, kZipKey + kNum));
    PlaceRemote(fx.agaFolder(kAga), ArchiveName(kOther, kOtherTitle), TamponArchive(tampon, kZipKey + kOther));
    MakeLocalDossier(station.dossiers(), kOther, kOtherTitle);

    const QString program = station.state.ProgramDir;
    QFile cfg(program + QStringLiteral("/Sauvnet.cfg"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write(*EncodeServerSettings({fx.server, fx.user, fx.password, kZipKey}));
    cfg.close();
    WriteJobFile(program, {QStringLiteral("2"), station.state.DossierPath, kNum, kTitle});
    WriteIni(station.state.files().settings(), QStringLiteral("General"), QStringLiteral("AGAMode"),
             QStringLiteral("-1"));
    WriteIni(station.state.files().settings(), kTamponSection, QStringLiteral("DossierFTP"), kAga);
    WriteIni(station.state.files().settings(), kTamponSection, QStringLiteral("EffaceAuto"), QStringLiteral("-1"));

    RunState state;
    state.ProgramDir = program;
    state.AppTitle = kAppTitle;
    state.UtcOffsetHours = 1;
    ScriptedPrompter prompter;
    Sauvnet2Frm form(state, prompter);
    ASSERT_TRUE(form.load());
    form.show();

    // The list: P00125 chosen.
    const auto listRead = [](ListeTpFrm& list) { return list.bouton(ListeTpFrm::Ok)->isEnabled(); };
    whenReady<ListeTpFrm>(listRead, [](ListeTpFrm& list) {
        QTreeView* view = list.listFich();
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            if (view->model()->index(r, 0).data().toString() == kOther)
                view->setCurrentIndex(view->model()->index(r, 0));
        }
        const bool found = view->currentIndex().isValid();
        EXPECT_TRUE(found) << list.statBar()->currentMessage().toStdString();
        QTest::mouseClick(list.bouton(found ? ListeTpFrm::Ok : ListeTpFrm::Annuler), Qt::LeftButton);
    });
    QTest::mouseClick(form.cmd(Sauvnet2Frm::Recherche), Qt::LeftButton);
    EXPECT_EQ(form.txt(0)->text(), kOther);
    EXPECT_EQ(form.txt(1)->text(), kOtherTitle);

    // The viewer: the chosen dossier, the file's date, its entries; the server copy stays.
    QStringList header;
    int entries = -1;
    whenReady<ComptaVisuFrm>([](ComptaVisuFrm&) { return true; },
                             [&](ComptaVisuFrm& viewer) {
                                 header << viewer.txt(0)->text() << viewer.txt(1)->text() << viewer.txt(2)->text();
                                 entries = viewer.lView()->model()->rowCount();
                                 QTest::mouseClick(viewer.bouton(ComptaVisuFrm::Fermer), Qt::LeftButton);
                             });
    QTest::mouseClick(form.cmd(Sauvnet2Frm::Visualiser), Qt::LeftButton);
    ASSERT_EQ(header.size(), 3);
    EXPECT_EQ(header[0], kOther);
    EXPECT_EQ(header[1], kOtherTitle);
    EXPECT_FALSE(header[2].isEmpty());
    EXPECT_EQ(form.fileDate(), header[2]);
    EXPECT_EQ(entries, 30);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(RemoteExists(fx.agaFolder(kAga), ArchiveName(kOther, kOtherTitle)));
    EXPECT_FALSE(QFile::exists(program + QStringLiteral("/Tampon.dat")));

    // "&Recevoir": both questions, the copy into the chosen dossier, the server copy gone,
    // and the program ends.
    prompter.answer(true).answer(true).expectInfo();
    QTest::mouseClick(form.cmd(Sauvnet2Frm::Recevoir), Qt::LeftButton);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Réception du fichier Tampon.dat terminé sans erreur."));
    EXPECT_EQ(form.progressFrame()->title(0)->text(), QStringLiteral("Reçu :"));
    QFile copy(station.dossiers() + QLatin1Char('/') + kOther + QStringLiteral("/Tampon.dat"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), tampon);
    EXPECT_FALSE(RemoteExists(fx.agaFolder(kAga), ArchiveName(kOther, kOtherTitle)));
    EXPECT_TRUE(RemoteExists(fx.agaFolder(kAga), ArchiveName()));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(QFile::exists(JobFilePath(program)));
}

} // namespace sauvnet
