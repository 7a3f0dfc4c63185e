// The backup form offscreen: busy switching, the search button by AGA mode, the year and
// transfer type lists, and the two transfer buttons driving their workflows.
#include "backup/SauvnetFrm.h"
#include "core/IniFile.h"
#include "core/JobFile.h"
#include "core/RemoteNameRules.h"
#include "core/ServerSettings.h"
#include "testsupport/FtpFixture.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/TempDir.h"
#include "widgets/ProgressFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Runs a check whenever a box shows, while the workflow that raised it still runs.
class ObservingPrompter : public ScriptedPrompter {
public:
    // Called before the box is recorded or answered, so the check sees the form exactly as the
    // running workflow left it.
    std::function<void()> onBox;
    void inform(const QString& text, const QString& title, Icon icon) override
    {
        if (onBox)
            onBox();
        ScriptedPrompter::inform(text, title, icon);
    }
    bool confirm(const QString& text, const QString& title, bool cancelIsDefault) override
    {
        if (onBox)
            onBox();
        return ScriptedPrompter::confirm(text, title, cancelIsDefault);
    }
};

// A program folder with server settings, a backup job for P00123 "DUPONT" (or the title
// given) and its dossier.
struct BackupProgram {
    TempDir dir;
    RunState state;
    ObservingPrompter prompter;
    std::unique_ptr<SauvnetFrm> form;

    // Without a fixture the settings point at port 1 on localhost, where no connection succeeds;
    // an empty agaMode writes no Sauvnet.ini entry.
    explicit BackupProgram(const QString& jobYear = QString(), const QString& agaMode = QString(),
                           const FtpFixture* fx = nullptr, const QString& title = QStringLiteral("DUPONT"))
    {
        state.ProgramDir = dir.path();
        const ServerSettings server = fx ? ServerSettings{fx->server, fx->user, fx->password, "KEY"}
                                         : ServerSettings{"127.0.0.1:1", "user", "pass", "KEY"};
        // Dereferences the encoder's result directly, so an encoding failure here would not be
        // reported as a test failure.
        dir.write("Sauvnet.cfg", *EncodeServerSettings(server));
        if (!agaMode.isEmpty())
            WriteIni(dir.file("Sauvnet.ini"), "General", "AGAMode", agaMode);
        // A marker file so the dossier folder exists and has something to archive.
        dir.write("P00123/Dossier.dat", "marker");
        WriteJobFile(dir.path(), {"0", dir.file("P00123") + QDir::separator(), "P00123", title, jobYear});
        state.AppTitle = QStringLiteral("Sauvegarde Bilvaron sur Internet - Version 2.08");
        form = std::make_unique<SauvnetFrm>(state, prompter);
        // A failed load leaves form empty; each test checks it with ASSERT_TRUE before use.
        if (!form->load())
            form.reset();
    }
    SauvnetFrm& frm() { return *form; }
    // A dossier file that does not compress: its upload to the throttled user lasts seconds.
    void writeNoise(qsizetype bytes)
    {
        // Random bytes keep the zip about as large as the input, so the throttled upload lasts
        // long enough to act during it.
        QByteArray noise(bytes, Qt::Uninitialized);
        for (char& c : noise)
            c = char(QRandomGenerator::global()->bounded(256));
        dir.write("P00123/Comp2025.dat", noise);
    }
    bool uploading(const QString& folder) const
    {
        // Looks for the hidden upload file in the AGA folder, including hidden entries; its
        // presence marks an upload under way.
        return !QDir(folder).entryList({"~P00123-DUPONT.zip.*.envoi"}, QDir::Files | QDir::Hidden).isEmpty();
    }
    template <class W>
    W* child(const QString& name)
    {
        return form->findChild<W*>(name);
    }
    void chooseDestination(const QString& text)
    {
        QComboBox* cb = form->destCb();
        cb->setCurrentIndex(cb->findText(text));
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // it is emitted by hand to run the form's handler.
        emit cb->activated(cb->currentIndex());
    }
};

bool isYellow(QPushButton* b)
{
    // The busy layout marks the running action's button with a yellow background in its style
    // sheet.
    return b->styleSheet().contains(QStringLiteral("#ffff00"));
}

} // namespace

TEST(SauvnetFrm, TheLastBackupIsSaidWhenTheFormOpensWithoutDelayingIt)
{
    const struct {
        const char* what;
        bool reachable;
        bool backup;
        const char* says;
    } cases[] = {
        {"a backup on the server", true, true, "Dernière sauvegarde Internet : le "},
        {"none", true, false, "Aucune sauvegarde sur Internet."},
        {"server unreachable", false, false, "Dernière sauvegarde Internet : inconnue (connexion impossible)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FtpFixture fx = FtpFixture::forTest("rw", "frmlast"); // short: Sauvnet.cfg holds 30 characters
        if (c.backup) {
            QFile archive(fx.agaFolder(QStringLiteral("AGA00")) + QStringLiteral("/P00123-DUPONT.zip"));
            ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
            archive.write(QByteArray(3 * 1024, 'z'));
        }
        BackupProgram p({}, {}, c.reachable ? &fx : nullptr);
        ASSERT_TRUE(p.form);
        // Checked right after construction: an empty status bar proves the look-up of the last
        // backup did not run before the window appeared.
        EXPECT_TRUE(p.form->statusBar()->currentMessage().isEmpty()); // the window did not wait
        QElapsedTimer waited;
        waited.start();
        // Keeps the event loop turning for up to 20 s until the background look-up writes its
        // result.
        while (p.form->statusBar()->currentMessage().isEmpty() && waited.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        const QString said = p.form->statusBar()->currentMessage();
        EXPECT_TRUE(said.startsWith(QString::fromUtf8(c.says))) << said.toStdString();
        if (c.backup) {
            // The archive holds 3 × 1024 bytes, which the status reports as 3 Ko.
            EXPECT_TRUE(said.endsWith(QStringLiteral(" (3 Ko)."))) << said.toStdString();
        }
    }
}

TEST(SauvnetFrm, BusySwitchingShowsTheTransferLayout)
{
    BackupProgram p;
    ASSERT_TRUE(p.form);
    SauvnetFrm& f = p.frm();
    using Mode = SauvnetFrm::BusyMode;
    // The same checks serve both states: busy means the button for the action is yellow, the idle
    // controls are hidden or disabled and the progress widgets are shown.
    const auto expectLayout = [&](Mode mode) {
        const bool busy = mode != Mode::Idle;
        EXPECT_EQ(isYellow(f.cmd(SauvnetFrm::Envoyer)), mode == Mode::Sending);
        EXPECT_EQ(isYellow(f.cmd(SauvnetFrm::Recevoir)), mode == Mode::Receiving);
        EXPECT_EQ(p.child<QGroupBox>("Cadre0")->isEnabled(), !busy);
        EXPECT_EQ(p.form->destCb()->isEnabled(), !busy);
        for (int i : {SauvnetFrm::Fermer, SauvnetFrm::DateSauvegarde, SauvnetFrm::SupprimerSauvegarde})
            EXPECT_EQ(f.cmd(i)->isHidden(), busy) << i;
        EXPECT_EQ(f.cmd(SauvnetFrm::RechercheDossiers)->isEnabled(), !busy);
        EXPECT_TRUE(f.cmd(SauvnetFrm::About)->isEnabled());               // the transfer runs on its own thread
        EXPECT_EQ(p.child<QProgressBar>("ProgressBar") != nullptr, busy); // the gauge exists only while busy
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p.child<QLabel>(QString("ProgressLbl%1").arg(i))->isHidden(), !busy);
            EXPECT_EQ(p.child<QLabel>(QString("LblTitre%1").arg(i))->isHidden(), !busy);
        }
    };
    for (Mode mode : {Mode::Sending, Mode::Receiving}) {
        SCOPED_TRACE(int(mode));
        f.showAction(mode);
        expectLayout(mode);
        EXPECT_FALSE(p.child<QPushButton>("AnnulerCmd")->isHidden());
        // The close box only offers to cancel: refused, then accepted, the form stays.
        p.prompter.answer(false).answer(true);
        EXPECT_FALSE(p.form->close());
        EXPECT_FALSE(p.state.Cancel.raised());
        EXPECT_FALSE(p.form->close());
        EXPECT_TRUE(p.state.Cancel.raised());
        EXPECT_EQ(p.prompter.boxes().last().text, QStringLiteral("Voulez-vous arrêter le transfert en cours ?"));
        EXPECT_TRUE(p.prompter.boxes().last().cancelIsDefault);
        // Back to idle, the cancel button hides again, and the final close succeeds without a box.
        f.showAction(Mode::Idle);
        EXPECT_TRUE(p.child<QPushButton>("AnnulerCmd")->isHidden());
        expectLayout(Mode::Idle);
    }
    EXPECT_TRUE(p.form->close());
}

TEST(SauvnetFrm, SearchButtonFollowsTheAgaRights)
{
    struct Case {
        const char* mode;
        const char* dest;
        bool shown;
    };
    // With no AGA mode the button never shows; mode "44" shows it only for AGA44; "-1" shows it
    // for every destination.
    const Case cases[] = {
        {"", "HorsAGA", false},   {"", "AGA44", false},    {"44", "AGA44", true}, {"44", "AGA28", false},
        {"44", "HorsAGA", false}, {"-1", "HorsAGA", true}, {"-1", "AGA10", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.dest);
        BackupProgram p(QString(), QString::fromLatin1(c.mode));
        ASSERT_TRUE(p.form);
        p.chooseDestination(QString::fromLatin1(c.dest));
        EXPECT_EQ(!p.frm().cmd(SauvnetFrm::RechercheDossiers)->isHidden(), c.shown);
        p.form->close();
    }
}

TEST(SauvnetFrm, YearListAndJobYear)
{
    const int year = QDate::currentDate().year();
    QStringList years;
    // The list is the current year and the five before it, newest first.
    for (int i = 0; i < 6; ++i)
        years << QString::number(year - i);
    struct Case {
        QString job;
        QString selected;
    };
    // The job year is selected only when it matches one of the six entries exactly; six years back
    // is outside the list, so the current year is selected.
    const Case cases[] = {
        {QString::number(year - 2), QString::number(year - 2)},
        {QString::number(year - 5), QString::number(year - 5)},
        {QString::number(year - 6), years.first()},
        {"", years.first()},
        {" " + QString::number(year - 1), years.first()}, // exact text only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job.toStdString());
        BackupProgram p(c.job);
        ASSERT_TRUE(p.form);
        QComboBox* cb = p.frm().anneeCb();
        QStringList shown;
        for (int i = 0; i < cb->count(); ++i)
            shown << cb->itemText(i);
        EXPECT_EQ(shown, years);
        EXPECT_EQ(cb->currentText(), c.selected);
        // jobYear returns the job file's text as it stands, whatever the list selected.
        EXPECT_EQ(p.frm().jobYear(), c.job);
        p.form->close();
    }
}

TEST(SauvnetFrm, TransferTypesFollowTheRemoteDossierIndex)
{
    BackupProgram p;
    ASSERT_TRUE(p.form);
    struct Case {
        int index;
        QStringList types;
        QString selected;
    };
    const QStringList all{"Dossier complet", "Année comptable + Annexes", "Année comptable", "Eléments annexes"};
    // Index 0 gives all four types with the second preselected, 3 only the full dossier; going
    // back to 0 shows InitialiseCompta rebuilds the list each time.
    const Case cases[] = {{0, all, all[1]}, {3, {"Dossier complet"}, "Dossier complet"}, {0, all, all[1]}};
    for (const Case& c : cases) {
        p.state.RemoteDossierIndex = c.index;
        p.frm().InitialiseCompta();
        QComboBox* cb = p.frm().typeTrfCb();
        QStringList shown;
        for (int i = 0; i < cb->count(); ++i)
            shown << cb->itemText(i);
        EXPECT_EQ(shown, c.types) << c.index;
        EXPECT_EQ(cb->currentText(), c.selected) << c.index;
    }
    p.form->close();
}

TEST(SauvnetFrm, TransferButtonsRunTheirWorkflowWhileBusy)
{
    const FtpFixture fx = FtpFixture::forTest("rw", "frmbuttons");
    BackupProgram p(QString(), QString(), &fx);
    ASSERT_TRUE(p.form);
    SauvnetFrm& f = p.frm();
    struct Case {
        int button;
        QString firstTitle;
        int boxes;
        QString status;
    };
    // Sending shows one info box; receiving shows two confirmations and an info, hence three
    // boxes.
    const Case cases[] = {
        {SauvnetFrm::Envoyer, "Envoyé :", 1, "Envoi terminé."},
        {SauvnetFrm::Recevoir, "Reçu :", 3, "Réception terminé."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A fresh prompter per case, so boxes and answers from the previous button do not carry
        // over.
        p.prompter = ObservingPrompter();
        int seen = 0;
        // Each box checks the form is busy and running with the transfer layout and first progress
        // title while the workflow is still inside.
        p.prompter.onBox = [&] {
            ++seen;
            EXPECT_TRUE(f.isBusy());
            EXPECT_TRUE(f.isRunning());
            EXPECT_TRUE(isYellow(f.cmd(c.button)));
            EXPECT_TRUE(f.cmd(SauvnetFrm::Fermer)->isHidden());
            EXPECT_EQ(f.progressFrame()->title(0)->text(), c.firstTitle);
            EXPECT_NE(p.child<QProgressBar>("ProgressBar"), nullptr);
        };
        if (c.button == SauvnetFrm::Recevoir)
            p.prompter.answer(true).answer(true);
        p.prompter.expectInfo();
        f.typeTrfCb()->setCurrentIndex(0); // the dossier holds no year file
        f.cmd(c.button)->click();
        EXPECT_EQ(seen, c.boxes);
        EXPECT_EQ(p.form->statusBar()->currentMessage(), c.status);
        EXPECT_FALSE(f.isBusy());
        EXPECT_FALSE(f.isRunning());
        EXPECT_FALSE(isYellow(f.cmd(c.button)));
        EXPECT_EQ(p.form->windowTitle(), p.state.AppTitle);

        // A click while an action runs is ignored: no box, nothing sent.
        p.prompter = ObservingPrompter();
        // While runExclusive holds the form, both clicks must be ignored; an empty box list proves
        // neither workflow started.
        EXPECT_TRUE(f.runExclusive([&] {
            f.cmd(c.button)->click();
            f.cmd(SauvnetFrm::DateSauvegarde)->click();
        }));
        EXPECT_TRUE(p.prompter.boxes().isEmpty());
    }
    // The send case really left the archive in the default AGA folder.
    EXPECT_TRUE(QFile::exists(fx.agaFolder("AGA00") + "/P00123-DUPONT.zip"));
    EXPECT_TRUE(p.form->close());
}

TEST(SauvnetFrm, AJobTitleThatWouldLeaveTheAgaFolderIsRefusedInABoxByEveryAction)
{
    const FtpFixture fx = FtpFixture::forTest("rw", "frmnames");
    QFile other(fx.agaFolder("AGA10") + "/P00099-OTHER.zip");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // A title with ".." components; an archive name built from it would point into AGA10 at
    // another dossier's file.
    const QString title = QStringLiteral("/../../AGA10/P00099-OTHER");
    BackupProgram p(QString(), QString(), &fx, title);
    ASSERT_TRUE(p.form);
    SauvnetFrm& f = p.frm();
    p.chooseDestination(QStringLiteral("AGA28"));
    for (int button :
         {SauvnetFrm::Envoyer, SauvnetFrm::Recevoir, SauvnetFrm::DateSauvegarde, SauvnetFrm::SupprimerSauvegarde}) {
        SCOPED_TRACE(button);
        p.prompter = ObservingPrompter();
        p.prompter.expectInfo();
        f.cmd(button)->click();
        // Each action refuses with exactly the one text RemoteNameRefusalText gives, under the
        // application title with an exclamation icon.
        EXPECT_EQ(p.prompter.texts(), QStringList{RemoteNameRefusalText(DossierField::Title, title)});
        EXPECT_EQ(p.prompter.boxes().value(0).title, p.state.AppTitle);
        EXPECT_EQ(p.prompter.boxes().value(0).icon, Prompter::Icon::Exclamation);
        EXPECT_FALSE(f.isBusy());
    }
    EXPECT_TRUE(p.form->statusBar()->currentMessage().isEmpty()); // no look-up of the last backup either
    EXPECT_TRUE(p.form->close());
    // No login at all: the name is refused before any connection, and the other dossier's archive
    // survives.
    EXPECT_TRUE(fx.logins().isEmpty());
    EXPECT_TRUE(QFile::exists(fx.agaFolder("AGA10") + "/P00099-OTHER.zip"));
}

TEST(SauvnetFrm, CancelDuringAnUploadStopsItAndKeepsThePreviousBackup)
{
    // 160 KB at 16 KB/s gives about ten seconds of upload, room for the cancel to arrive
    // mid-transfer.
    const FtpFixture fx = FtpFixture::forTest("slow", "frmcancel"); // 16 KB/s: the upload lasts seconds
    BackupProgram p(QString(), QString(), &fx);
    ASSERT_TRUE(p.form);
    p.writeNoise(160 * 1024);
    const QString folder = fx.agaFolder("AGA00");
    QDir().mkpath(folder);
    p.dir.write("previous.zip", "previous backup");
    // QFile::copy does not overwrite, so any earlier file is removed first.
    QFile::remove(folder + "/P00123-DUPONT.zip");
    ASSERT_TRUE(QFile::copy(p.dir.file("previous.zip"), folder + "/P00123-DUPONT.zip"));

    // The user presses "Annuler" once the upload is under way, and confirms.
    p.prompter.answer(true);
    QTimer watch;
    watch.setInterval(20);
    // Polls every 20 ms and presses cancel once the hidden upload file exists while the form is
    // busy, then stops so it presses only once.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (p.uploading(folder) && p.frm().isBusy()) {
            watch.stop();
            p.child<QPushButton>("AnnulerCmd")->click();
        }
    });
    watch.start();
    p.frm().cmd(SauvnetFrm::Envoyer)->click();

    EXPECT_EQ(p.prompter.texts(), QStringList{"Voulez-vous arrêter le transfert en cours ?"});
    EXPECT_EQ(p.form->statusBar()->currentMessage(), QStringLiteral("Transfert annulé."));
    EXPECT_FALSE(p.frm().isBusy());
    // Only the previous archive remains, with its old content: no hidden upload or set-aside file
    // is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"P00123-DUPONT.zip"});
    QFile kept(folder + "/P00123-DUPONT.zip");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("previous backup"));
    // The local temporary archive in the program folder was removed too.
    EXPECT_FALSE(QFile::exists(p.dir.file("Temp.zip")));
    EXPECT_TRUE(p.form->close());
}

TEST(SauvnetFrm, AboutBoxDuringAnUploadLeavesItRunning)
{
    const FtpFixture fx = FtpFixture::forTest("slow", "frmabout"); // 16 KB/s
    BackupProgram p(QString(), QString(), &fx);
    ASSERT_TRUE(p.form);
    // 48 KB at 16 KB/s takes about three seconds, short enough to finish while the about box stays
    // open.
    p.writeNoise(48 * 1024);
    const QString folder = fx.agaFolder("AGA00");

    // Once the upload runs, the user opens the about box and leaves it open: the backup
    // ends behind it, the window showing the final status. Closed after 20 s at most.
    bool endedBehindBox = false;
    QElapsedTimer boxOpen;
    QTimer sampler;
    sampler.setInterval(50);
    // Watches for the modal about box; it closes it once the status says the send ended, or after
    // 20 s, and only this closes it.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box->objectName() != "frmAbout")
            return;
        if (!boxOpen.isValid())
            boxOpen.start();
        endedBehindBox = p.form->statusBar()->currentMessage() == QStringLiteral("Envoi terminé.");
        if (endedBehindBox || boxOpen.hasExpired(20000)) {
            sampler.stop();
            box->close();
        }
    });
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (p.uploading(folder) && p.frm().isBusy()) {
            watch.stop();
            sampler.start();
            // The sampler starts before this click because it is the only thing that closes the
            // box.
            p.frm().cmd(SauvnetFrm::About)->click();
        }
    });
    watch.start();
    // The info box at the end of the send must still be answered although it comes while the about
    // box is open.
    p.prompter.expectInfo();
    p.frm().cmd(SauvnetFrm::Envoyer)->click();

    EXPECT_TRUE(boxOpen.isValid()) << "the about box did not open during the upload";
    EXPECT_TRUE(endedBehindBox) << "the upload stood still behind the about box";
    EXPECT_TRUE(p.prompter.allAnswersUsed());
    EXPECT_TRUE(QFile::exists(folder + "/P00123-DUPONT.zip"));
    EXPECT_FALSE(p.frm().isBusy());
    EXPECT_TRUE(p.form->close());
}

} // namespace sauvnet
