/*
 * Tests start-up through StartSauvnet against a temporary program folder. The job file's mode
 * picks the form and its title. A missing or damaged Sauvnet.cfg, a second instance or a folder
 * that cannot be locked each end the start with a single recorded box. The destination is read
 * from and saved to the mode's ini section, the title file is written into the dossier, and Tab
 * follows each form's reading order. ProgramFolder builds the folder and RunState for each case,
 * and ScriptedPrompter records the boxes instead of showing them.
 */
#include "app/SauvnetMain.h"
#include "core/IniFile.h"
#include "core/JobFile.h"
#include "core/RunState.h"
#include "core/ServerSettings.h"
#include "testsupport/DamagedServerSettings.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/TempDir.h"
#include "widgets/MainFormBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {
// A program folder with its server settings and, when given, a job file.
struct ProgramFolder {
    TempDir dir;
    RunState state;

    // With withSettings false no Sauvnet.cfg is written, which gives the missing-settings case;
    // otherwise the file holds a valid encoded record pointing at a local server.
    explicit ProgramFolder(bool withSettings = true)
    {
        state.ProgramDir = dir.path();
        if (withSettings)
            dir.write("Sauvnet.cfg", *EncodeServerSettings({"127.0.0.1:2121", "user", "pass", "KEY"}));
    }
    void job(const QStringList& lines) { WriteJobFile(dir.path(), lines); }
    // The path ends with a separator, as the job's folder line carries it; the folder itself is
    // not created here.
    QString dossier() const { return dir.file("P00123") + QDir::separator(); }
    std::unique_ptr<MainFormBase> start(ScriptedPrompter& prompter) { return StartSauvnet(state, prompter); }
};
} // namespace

TEST(Startup, JobModeChoosesTheFormAndTitle)
{
    struct Case {
        QStringList job;
        const char* form;
        const char* title;
    };
    // Only the job's first line sets the mode. A leading number still counts with spaces around it
    // or text after it (" 2 " and "2abc" both give reception). Any other value, and a missing job
    // file, falls back to backup.
    const Case cases[] = {
        {{"1"}, "Sauvnet1Frm", "Envoi Bilvaron sur Internet - Version 2.08"},
        {{"2"}, "Sauvnet2Frm", "Réception Bilvaron sur Internet - Version 2.08"},
        {{" 2 "}, "Sauvnet2Frm", "Réception Bilvaron sur Internet - Version 2.08"},
        {{"2abc"}, "Sauvnet2Frm", "Réception Bilvaron sur Internet - Version 2.08"},
        {{"0"}, "SauvnetFrm", "Sauvegarde Bilvaron sur Internet - Version 2.08"},
        {{"3"}, "SauvnetFrm", "Sauvegarde Bilvaron sur Internet - Version 2.08"},
        {{"abc"}, "SauvnetFrm", "Sauvegarde Bilvaron sur Internet - Version 2.08"},
        {{}, "SauvnetFrm", "Sauvegarde Bilvaron sur Internet - Version 2.08"},
    };
    for (const Case& c : cases) {
        ProgramFolder folder;
        if (!c.job.isEmpty())
            folder.job(c.job + QStringList{folder.dossier(), "P00123", "DUPONT"});
        ScriptedPrompter prompter;
        auto form = folder.start(prompter);
        ASSERT_TRUE(form) << c.job.join(',').toStdString();
        EXPECT_EQ(form->objectName(), QString::fromLatin1(c.form));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        // The destination list holds 11 entries whatever the mode.
        EXPECT_EQ(form->destCb()->count(), 11);
        form->close();
    }
}

TEST(Startup, MissingServerSettingsEndsTheStart)
{
    ProgramFolder folder(false);
    folder.job({"1", folder.dossier(), "P00123", "DUPONT"});
    ScriptedPrompter prompter;
    // The start is expected to show one information box.
    prompter.expectInfo();
    EXPECT_FALSE(folder.start(prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Fichier de configuration absent !"});
    EXPECT_EQ(prompter.boxes().first().title, QStringLiteral("Envoi Bilvaron sur Internet - Version 2.08"));
    // A refused start still consumes the job file.
    EXPECT_FALSE(QFile::exists(JobFilePath(folder.dir.path())));
}

// Each window refuses a damaged Sauvnet.cfg in a box that names it and says what to do,
// and opens no form from which an operation could start; nothing of the file is kept.
TEST(Startup, DamagedServerSettingsEndTheStart)
{
    // This record encodes cleanly, but its user holds CR LF followed by a second FTP command; the
    // start must refuse it like a damaged file.
    ServerSettings forged{"127.0.0.1:2121", "user\r\nMKD X", "pass", "KEY"};
    QList<DamagedServerSettings> damaged = DamagedServerSettingsFiles({"127.0.0.1:2121", "user", "pass", "KEY"});
    damaged.append({"line break in the user", *EncodeServerSettings(forged),
                    QStringLiteral("le champ « utilisateur » ne se déchiffre pas")});
    // Every damage is tried under each of the three modes, so each form's start is covered.
    for (const DamagedServerSettings& d : damaged)
        for (const char* mode : {"0", "1", "2"}) {
            SCOPED_TRACE(std::string(d.what) + ", mode " + mode);
            ProgramFolder folder;
            folder.dir.write("Sauvnet.cfg", d.bytes);
            folder.job({mode, folder.dossier(), "P00123", "DUPONT"});
            ScriptedPrompter prompter;
            prompter.expectInfo();
            EXPECT_FALSE(folder.start(prompter));
            ASSERT_EQ(prompter.boxes().size(), 1);
            const QString text = prompter.boxes().first().text;
            // The box starts with the damage's reason, then names the file's full path and the
            // sauvnet-cfg write command.
            EXPECT_TRUE(text.startsWith(QStringLiteral("Le fichier Sauvnet.cfg est endommagé : ") + d.reason))
                << text.toStdString();
            EXPECT_TRUE(text.contains(folder.dir.file("Sauvnet.cfg"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("sauvnet-cfg write"))) << text.toStdString();
            // After a refusal, none of the four fields is kept in the RunState that was passed to
            // the start.
            EXPECT_EQ(QStringList({folder.state.FtpServer, folder.state.FtpUser, folder.state.FtpPassword,
                                   folder.state.ZipKey}),
                      QStringList({{}, {}, {}, {}}));
        }
}

TEST(Startup, SecondInstanceIsRefused)
{
    ProgramFolder folder;
    ScriptedPrompter first;
    auto running = folder.start(first);
    ASSERT_TRUE(running);
    running->show();
    QWidget other;
    other.setWindowTitle("autre");
    other.show();
    other.activateWindow();
    // The other window must hold focus first, so the later check shows that the refusal brought
    // the running form forward rather than finding it already active.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }, 2000));

    // A copy of the state points at the same program folder, as a second launch would.
    RunState second = folder.state;
    ScriptedPrompter prompter;
    prompter.expectInfo();
    EXPECT_FALSE(StartSauvnet(second, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{"Programme BilvaronBAK déjà lancé !"});
    // The refusal box takes its title from the running form.
    EXPECT_EQ(prompter.boxes().first().title, running->windowTitle());
    // The running window is brought to the front.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == running.get(); }, 2000));
    running->close();

    ScriptedPrompter afterwards; // the folder is free again once the first has gone
    // Once the first form is closed and destroyed, the same state starts again.
    running.reset();
    EXPECT_TRUE(StartSauvnet(second, afterwards));
}

TEST(Startup, AProgramFolderThatCannotBeLockedIsRefused)
{
    ProgramFolder folder;
    // This program folder does not exist, so it cannot be locked, and the box names that path with
    // an exclamation icon.
    folder.state.ProgramDir = folder.dir.file("absent");
    ScriptedPrompter prompter;
    prompter.expectInfo();
    EXPECT_FALSE(folder.start(prompter));
    ASSERT_EQ(prompter.boxes().size(), 1);
    EXPECT_EQ(prompter.boxes().first().text,
              QStringLiteral("Impossible de verrouiller le dossier du programme %1 : vérifiez qu'il existe et que "
                             "vous pouvez y écrire.")
                  .arg(folder.dir.file("absent")));
    EXPECT_EQ(prompter.boxes().first().icon, Prompter::Icon::Exclamation);
}

TEST(Startup, DestinationIsReadFromAndSavedToTheModesSection)
{
    struct Case {
        QString mode;
        QString section;
    };
    // Backup keeps its destination under General; sending and reception keep theirs under
    // TamponDat. The key is DossierFTP in every case.
    for (const Case& c : {Case{"0", "General"}, Case{"1", "TamponDat"}, Case{"2", "TamponDat"}}) {
        ProgramFolder folder;
        const QString ini = folder.dir.file("Sauvnet.ini");
        WriteIni(ini, c.section, "DossierFTP", "AGA28");
        folder.job({c.mode, folder.dossier(), "P00123", "DUPONT", "2025"});
        ScriptedPrompter prompter;
        auto form = folder.start(prompter);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->destCb()->currentText(), QStringLiteral("AGA28"));
        EXPECT_EQ(form->destCb()->toolTip(), QStringLiteral("Documents comptables destinés à l'AGA28"));

        form->destCb()->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the test emits it the way a user's choice
        // would.
        emit form->destCb()->activated(0);
        EXPECT_EQ(form->destCb()->toolTip(), QStringLiteral("Documents comptables non destinés à une Aga"));
        form->close();
        // Index 0 is the no-association entry, and the form saves it as AGA00 when it closes.
        EXPECT_EQ(ReadIni(ini, c.section, "DossierFTP"), QStringLiteral("AGA00")) << c.mode.toStdString();
        EXPECT_FALSE(QFile::exists(JobFilePath(folder.dir.path())));
    }
}

// An unknown association's code is kept; a text that is no code at all would name
// another server folder ("AGA00/../../x" leaves BilvaronBAK) and gives way to HorsAGA.
TEST(Startup, StoredDestinationIsKeptWhenItIsACode)
{
    const struct {
        const char* stored;
        const char* shown;
        const char* saved;
    } cases[] = {
        {"AGA99", "AGA99", "AGA99"},
        {"AGA00/../../x", "HorsAGA", "AGA00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ProgramFolder folder;
        const QString ini = folder.dir.file("Sauvnet.ini");
        // Only General is written and there is no job file, so the backup form is the one that
        // starts.
        WriteIni(ini, "General", "DossierFTP", c.stored);
        ScriptedPrompter prompter;
        auto form = folder.start(prompter);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->destCb()->currentText(), QString::fromLatin1(c.shown));
        form->close();
        EXPECT_EQ(ReadIni(ini, "General", "DossierFTP"), QString::fromLatin1(c.saved));
    }
}

TEST(Startup, TitleFileIsWrittenIntoTheDossier)
{
    ProgramFolder folder;
    // The dossier folder is created first so the title file has a place to go.
    QDir().mkpath(folder.dossier());
    folder.job({"0", folder.dossier(), "P00123", "Société DUPONT", "2025"});
    ScriptedPrompter prompter;
    auto form = folder.start(prompter);
    ASSERT_TRUE(form);
    // The title is stored as Latin-1 with a CRLF ending: each é becomes the single byte E9.
    EXPECT_EQ(folder.dir.read("P00123/Intitule.dat"), QByteArray("Soci\xE9t\xE9 DUPONT\r\n"));
    form->close();
}

// The Tab stops of a shown form, from its first one round to it again.
QStringList TabSequence(QWidget& form)
{
    QStringList names;
    // The walk starts from the form's successor in the focus chain. It keeps widgets that take Tab
    // focus, are visible and enabled, and have no focus proxy, and it stops when the chain comes
    // back to the first widget.
    QWidget* first = form.nextInFocusChain();
    // The cap of 40 names ends the walk if the chain never returns to its first widget.
    for (QWidget* w = first; names.size() < 40; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy())
            names << w->objectName();
        if (w->nextInFocusChain() == first)
            break;
    }
    return names;
}

TEST(Startup, TabFollowsTheReadingOrderOfEachForm)
{
    struct Case {
        const char* mode;
        QStringList stops;
    };
    // Each list is the whole cycle in order, so a control that is added, hidden or moved fails its
    // case.
    const Case cases[] = {
        {"0",
         {"DestCb", "Txt0", "Txt1", "TypeTrfCb", "AnneeCb", "Cmd1", "Cmd2", "Cmd5", "Cmd6", "Cmd7", "Cmd3", "Cmd0"}},
        {"1", {"DestCb", "Cmd3", "Txt0", "Txt1", "TypeTrfCb", "Cmd0", "Cmd1"}},
        {"2",
         {"DestCb", "Cmd3", "Txt0", "Txt1", "TypeTrfCb", "ModeCopyCb", "EffaceAutoChk", "Cmd4", "Cmd0", "Cmd2",
          "Cmd1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ProgramFolder folder;
        folder.job({c.mode, folder.dossier(), "P00123", "DUPONT"});
        WriteIni(folder.dir.file("Sauvnet.ini"), "General", "AGAMode", "-1"); // the search button shows
        ScriptedPrompter prompter;
        auto form = folder.start(prompter);
        ASSERT_TRUE(form);
        // The form is shown first because TabSequence skips widgets that are not visible.
        form->show();
        EXPECT_EQ(TabSequence(*form), c.stops);
        form->close();
    }
}

} // namespace sauvnet
