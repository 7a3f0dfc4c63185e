/*
 * Tests Sauvnet1Frm against the FTP fixture. It covers the controls load shows, the destination
 * codes and their tooltips, and that closing saves the destination and consumes the job file. It
 * also covers a HorsAGA send landing in AGA00, a missing Tampon.dat, and a failed send that keeps
 * the form open for a retry. SendWindow prepares a program folder as the send job expects, then
 * loads and shows the form in its constructor. WatchingPrompter records the window's look whenever
 * an information box comes up, the one moment during a send when the test can see it.
 */
#include "send/Sauvnet1Frm.h"
#include "core/IniFile.h"
#include "core/JobFile.h"
#include "core/RunState.h"
#include "core/ServerSettings.h"
#include "testsupport/FtpFixture.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/TempDir.h"
#include "widgets/ProgressFrame.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace sauvnet {

namespace {

// What the window showed when its last box came up (during a send, the success box).
struct WindowAtBox {
    // The defaults are the idle look, so a send that raised no box fails every busy expectation.
    bool buttonsVisible = true;
    bool destEnabled = true;
    bool gaugeShown = false;
    bool progressShown = false;
};

// Answers every box, and notes how the window looked at that moment.
class WatchingPrompter : public ScriptedPrompter {
public:
    void inform(const QString& text, const QString& title, Icon icon) override
    {
        // The pointer is null outside a SendWindow's life, and boxes raised then are answered
        // without looking.
        if (form) {
            seen.buttonsVisible = form->cmd(Sauvnet1Frm::Envoyer)->isVisible();
            seen.destEnabled = form->destCb()->isEnabled();
            // The gauge exists only while busy, so finding it by name tells whether the window was
            // busy at this moment.
            seen.gaugeShown = form->findChild<QProgressBar*>(QStringLiteral("ProgressBar")) != nullptr;
            seen.progressShown = form->findChild<QLabel*>(QStringLiteral("LblTitre0"))->isVisible();
        }
        ScriptedPrompter::inform(text, title, icon);
    }
    Sauvnet1Frm* form = nullptr;
    WindowAtBox seen;
};

// Sauvnet's program folder as Expedix leaves it: server settings, job file, Tampon.dat.
struct SendWindow {
    // A null storedDest writes no DossierFTP key at all, while an empty string writes an empty
    // value. With tampon false, Tampon.dat is left out.
    explicit SendWindow(const FtpFixture& fixture, const QString& storedDest = QString(), bool tampon = true)
        : fx(fixture)
    {
        state.AppTitle = QStringLiteral("Envoi Bilvaron sur Internet - Version 2.08");
        state.ProgramDir = program.path();
        // Settings hold at most 30 characters a value: the fixture's tag must be short.
        const auto settings = EncodeServerSettings({fx.server, fx.user, fx.password, "KEY"});
        EXPECT_TRUE(settings) << fx.user.toStdString();
        program.write(QStringLiteral("Sauvnet.cfg"), settings.value_or(QByteArray()));
        // Unlike the receive tests, the dossier field here is already a full path ending in a
        // separator.
        WriteJobFile(program.path(), {"1", program.file("P00123") + QDir::separator(), "P00123", "DUPONT SA"});
        if (!storedDest.isNull())
            WriteIni(iniPath(), QStringLiteral("TamponDat"), QStringLiteral("DossierFTP"), storedDest);
        if (tampon)
            program.write(QStringLiteral("Tampon.dat"), "Tampon entries");
        form = std::make_unique<Sauvnet1Frm>(state, prompter);
        // Set before load so boxes raised while loading are watched too.
        prompter.form = form.get();
        loaded = form->load();
        form->show();
    }
    // The body runs before the members go, so the form, destroyed before the prompter, is never
    // looked at from a box it raises on its way out.
    ~SendWindow() { prompter.form = nullptr; }

    QString iniPath() const { return program.file(QStringLiteral("Sauvnet.ini")); }
    QString storedDest() const { return ReadIni(iniPath(), QStringLiteral("TamponDat"), QStringLiteral("DossierFTP")); }
    bool jobFileThere() const { return QFile::exists(JobFilePath(program.path())); }
    QString status() const { return form->statusBar()->currentMessage(); }
    void click(int button) { QTest::mouseClick(form->cmd(button), Qt::LeftButton); }
    void choose(const QString& text)
    {
        const int index = form->destCb()->findText(text);
        // findText gives -1 for a missing code, and this helper does not check it.
        form->destCb()->setCurrentIndex(index);
        emit form->destCb()->activated(index);
    }
    QString archive(const FtpFixture& on, const QString& aga) const
    {
        // The name joins the job's dossier number and title. QFile::exists on it works because the
        // fixture's folders are on the local disk.
        return on.agaFolder(aga) + QStringLiteral("/P00123-DUPONT SA-tp.zip");
    }

    FtpFixture fx;
    TempDir program;
    RunState state;
    WatchingPrompter prompter;
    std::unique_ptr<Sauvnet1Frm> form;
    bool loaded = false;
};

} // namespace

TEST(Sauvnet1Frm, ShowsTheJobsDossierAndTheDesignedControls)
{
    SendWindow w(FtpFixture::forTest(QStringLiteral("rw"), QStringLiteral("S1F0")));
    ASSERT_TRUE(w.loaded);
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Envoi Bilvaron sur Internet - Version 2.08"));
    EXPECT_EQ(w.form->findChild<QLineEdit*>(QStringLiteral("Txt0"))->text(), QStringLiteral("P00123"));
    EXPECT_EQ(w.form->findChild<QLineEdit*>(QStringLiteral("Txt1"))->text(), QStringLiteral("DUPONT SA"));
    EXPECT_EQ(w.form->typeTrfCb()->count(), 1);
    EXPECT_EQ(w.form->typeTrfCb()->currentText(), QStringLiteral("Fichier Tampon.dat"));
    EXPECT_EQ(w.form->cmd(Sauvnet1Frm::Envoyer)->text(), QStringLiteral("&Envoyer"));
    EXPECT_EQ(w.form->cmd(Sauvnet1Frm::Fermer)->text(), QStringLiteral("&Fermer"));
    EXPECT_EQ(w.form->cmd(Sauvnet1Frm::About)->toolTip(), QStringLiteral("A propos de BilvaronBAK"));
    // Index 4 is a placeholder; Lbl4 is skipped by the loop.
    const QStringList labels = {"Choix du site de transfert :", "N° du dossier :", "Intitulé du dossier :",
                                "Type de transfert :",          nullptr,           "Destinataire :"};
    for (int i : {0, 1, 2, 3, 5})
        EXPECT_EQ(w.form->findChild<QLabel*>(QStringLiteral("Lbl%1").arg(i))->text(), labels[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w.form->findChild<QLabel*>(QStringLiteral("LblTitre%1").arg(i))->isVisible());
    EXPECT_FALSE(w.form->findChild<QProgressBar*>());
    w.form->close();
}

TEST(Sauvnet1Frm, DestinationListShowsTheStoredCodeWithItsToolTip)
{
    struct Case {
        QString stored;
        QString shown;
        QString tip;
    };
    // A null value, an empty one and AGA00 all show as HorsAGA with the same tooltip.
    const Case cases[] = {
        {QString(), "HorsAGA", "Documents comptables non destinés à une Aga"},
        {"", "HorsAGA", "Documents comptables non destinés à une Aga"},
        {"AGA00", "HorsAGA", "Documents comptables non destinés à une Aga"},
        {"AGA37", "AGA37", "Documents comptables destinés à l'AGA37"},
    };
    for (const Case& c : cases) {
        SendWindow w(FtpFixture::forTest(QStringLiteral("rw"), QStringLiteral("S1F1")), c.stored);
        ASSERT_TRUE(w.loaded);
        EXPECT_EQ(w.form->destCb()->currentText(), c.shown) << c.stored.toStdString();
        EXPECT_EQ(w.form->destCb()->toolTip(), c.tip) << c.stored.toStdString();
        w.choose(QStringLiteral("AGA56"));
        EXPECT_EQ(w.form->destCb()->toolTip(), QStringLiteral("Documents comptables destinés à l'AGA56"));
        w.form->close();
    }
}

TEST(Sauvnet1Frm, ClosingSavesTheDestinationAndConsumesTheJob)
{
    struct Case {
        QString chosen;
        QString saved;
        bool byButton;
    };
    // HorsAGA is saved as AGA00, by the Fermer button as by the close box.
    for (const Case& c : {Case{"AGA49", "AGA49", true}, Case{"HorsAGA", "AGA00", false}}) {
        SendWindow w(FtpFixture::forTest(QStringLiteral("rw"), QStringLiteral("S1F2")), QStringLiteral("AGA28"));
        ASSERT_TRUE(w.loaded);
        w.choose(c.chosen);
        if (c.byButton)
            w.click(Sauvnet1Frm::Fermer);
        else
            w.form->close(); // the close box
        EXPECT_FALSE(w.form->isVisible());
        EXPECT_EQ(w.storedDest(), c.saved);
        EXPECT_FALSE(w.jobFileThere());
    }
}

TEST(Sauvnet1Frm, SendingHorsAgaPutsTheArchiveInAga00AndCloses)
{
    SendWindow w(FtpFixture::forTest(QStringLiteral("rw"), QStringLiteral("S1F3")), QStringLiteral("AGA28"));
    ASSERT_TRUE(w.loaded);
    w.choose(QStringLiteral("HorsAGA"));
    // One information box is expected, answered by the prompter.
    w.prompter.expectInfo();
    w.click(Sauvnet1Frm::Envoyer);

    EXPECT_EQ(w.prompter.texts(), QStringList{"Envoi du fichier Tampon.dat terminé sans erreur."});
    EXPECT_FALSE(w.prompter.seen.buttonsVisible);
    EXPECT_FALSE(w.prompter.seen.destEnabled);
    EXPECT_TRUE(w.prompter.seen.gaugeShown);
    EXPECT_TRUE(w.prompter.seen.progressShown);
    EXPECT_TRUE(QFile::exists(w.archive(w.fx, QStringLiteral("AGA00"))));
    EXPECT_FALSE(QFile::exists(w.archive(w.fx, QStringLiteral("AGA28"))));
    EXPECT_FALSE(w.form->isVisible());
    EXPECT_FALSE(w.jobFileThere());
    EXPECT_EQ(w.storedDest(), QStringLiteral("AGA00"));
    // The compressed copy is removed after a send.
    EXPECT_FALSE(QFile::exists(w.program.file(QStringLiteral("Temp.zip"))));
}

TEST(Sauvnet1Frm, MissingTamponIsReportedAndTheFormCloses)
{
    SendWindow w(FtpFixture::forTest(QStringLiteral("rw"), QStringLiteral("S1F4")), QStringLiteral("AGA28"), false);
    ASSERT_TRUE(w.loaded);
    w.prompter.expectInfo();
    w.click(Sauvnet1Frm::Envoyer);
    EXPECT_EQ(w.prompter.texts(), QStringList{"Le Fichier Tampon.dat est introuvable !"});
    EXPECT_EQ(w.prompter.boxes().first().title, w.form->windowTitle());
    EXPECT_FALSE(w.form->isVisible());
    EXPECT_FALSE(w.jobFileThere());
}

TEST(Sauvnet1Frm, FailedSendKeepsTheFormOpenForAnotherTry)
{
    struct Case {
        const char* name;
        std::function<void(RunState&)> spoil;
        QString status;
    };
    // The fixture's "ro" account refuses the upload. Port 1 on the local host refuses the
    // connection before any login.
    const Case cases[] = {
        {"upload refused", [](RunState&) {}, "Erreur pendant l'envoi du fichier."},
        {"connection refused", [](RunState& s) { s.FtpServer = QStringLiteral("127.0.0.1:1"); },
         "Connection au site impossible."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tag = QStringLiteral("S1Retry%1").arg(n++);
        SendWindow w(FtpFixture::forTest(QStringLiteral("ro"), tag), QStringLiteral("AGA28"));
        ASSERT_TRUE(w.loaded);
        c.spoil(w.state);
        w.prompter.expectInfo(); // the failure, said in a box too
        w.click(Sauvnet1Frm::Envoyer);

        // The box's text starts with the same message that the status bar then holds.
        EXPECT_TRUE(w.prompter.texts().last().startsWith(c.status)) << w.prompter.texts().last().toStdString();
        EXPECT_TRUE(w.form->sendFailed());
        EXPECT_TRUE(w.form->isVisible());
        EXPECT_EQ(w.status(), c.status);
        EXPECT_TRUE(w.form->cmd(Sauvnet1Frm::Envoyer)->isVisible());
        EXPECT_TRUE(w.form->cmd(Sauvnet1Frm::Fermer)->isVisible());
        EXPECT_TRUE(w.form->destCb()->isEnabled());
        EXPECT_FALSE(w.form->findChild<QProgressBar*>());
        EXPECT_TRUE(w.jobFileThere());
        EXPECT_FALSE(QFile::exists(w.program.file(QStringLiteral("Temp.zip"))));

        // The same window sends once the account works.
        const FtpFixture working = FtpFixture::forTest(QStringLiteral("rw"), tag);
        // The same tag under the "rw" account; apply puts its login into the state the form reads.
        working.apply(w.state);
        w.prompter.expectInfo();
        w.click(Sauvnet1Frm::Envoyer);
        EXPECT_FALSE(w.form->sendFailed());
        EXPECT_FALSE(w.form->isVisible());
        EXPECT_TRUE(QFile::exists(w.archive(working, QStringLiteral("AGA28"))));
        EXPECT_FALSE(w.jobFileThere());
    }
}

} // namespace sauvnet
