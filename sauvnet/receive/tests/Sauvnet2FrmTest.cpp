/*
 * Tests the receive-mode window Sauvnet2Frm offscreen without touching a server: what load shows
 * from the job file, how the Tampon settings in Sauvnet.ini are read at load and written back at
 * close, how the search button follows AGAMode and the chosen destination, the busy state, and
 * that the buttons call injected actions. Each test builds a ReceiveFolder, loads a form from it
 * and closes it again, since closing is what writes the settings and removes the job file.
 * choose() stands in for a user's pick.
 */
#include "receive/Sauvnet2Frm.h"
#include "core/IniFile.h"
#include "core/JobFile.h"
#include "core/ServerSettings.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/TempDir.h"
#include "transfer/ReceptionSettings.h"
#include "widgets/ProgressFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// A program folder in receive mode for dossier P00123.
struct ReceiveFolder {
    TempDir dir;
    // Shared with the form by reference: load fills DossierPath in it from the job file, which the
    // first test reads back.
    RunState state;
    // Questions the form asks, such as the one on closing while busy, are answered from what a
    // test queued with answer().
    ScriptedPrompter prompter;

    ReceiveFolder()
    {
        state.ProgramDir = dir.path();
        state.AppTitle = QStringLiteral("Réception Bilvaron sur Internet - Version 2.08");
        // The four values are short enough to encode, so the result is dereferenced without a
        // check.
        dir.write("Sauvnet.cfg", *EncodeServerSettings({"127.0.0.1", "user", "pass", "KEY"}));
        QDir(dir.path()).mkdir("P00123");
        // Without a job file there is no dossier for load to show.
        writeJob();
    }
    // Here the dossier field is relative, "P00123", and load resolves it inside the program
    // folder. Closing a form deletes this file, so a second load in the same folder needs it
    // written again.
    void writeJob() { WriteJobFile(dir.path(), {"2", "P00123", "P00123", "DUPONT SARL"}); }
    QString ini() const { return dir.file("Sauvnet.ini"); }
    // Writes to any section, whereas get reads only the Tampon section.
    void set(const QString& section, const QString& key, const QString& value) { WriteIni(ini(), section, key, value); }
    QString get(const QString& key) const { return ReadIni(ini(), kTamponSection, key); }
    std::unique_ptr<Sauvnet2Frm> load()
    {
        auto form = std::make_unique<Sauvnet2Frm>(state, prompter);
        // EXPECT rather than ASSERT: gtest's fatal assertions only work in functions returning
        // void.
        EXPECT_TRUE(form->load());
        return form;
    }
};

// isVisible would be false for every child of a form that was never shown, as in most tests here.
// isHidden tells whether the button itself was hidden.
bool shown(const QWidget* w)
{
    return !w->isHidden();
}

void choose(QComboBox* box, const QString& text)
{
    // findText gives -1 for an item not in the list, and ASSERT_GE then returns from this helper
    // only, so the test goes on.
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is sent by hand for the form to react as to a user.
    emit box->activated(i);
}

TEST(Sauvnet2Frm, ShowsTheJobsDossierAndItsChoices)
{
    ReceiveFolder folder;
    auto form = folder.load();
    EXPECT_EQ(form->windowTitle(), folder.state.AppTitle);
    EXPECT_EQ(form->txt(0)->text(), "P00123");
    EXPECT_EQ(form->txt(1)->text(), "DUPONT SARL");
    // The relative dossier of the job becomes a full path in the program folder, ending in a
    // separator.
    EXPECT_EQ(folder.state.DossierPath, QDir(folder.dir.path()).filePath("P00123") + QDir::separator());
    EXPECT_EQ(form->typeTrfCb()->count(), 1);
    EXPECT_EQ(form->typeTrfCb()->currentText(), "Fichier Tampon.dat");
    QStringList items;
    for (int i = 0; i < form->modeCopyCb()->count(); ++i)
        items << form->modeCopyCb()->itemText(i);
    EXPECT_EQ(items, ModeCopyItems());
    EXPECT_EQ(form->effaceAutoChk()->text(),
              QStringLiteral("&Effacement automatique du Tampon.dat sur le site après la réception"));
    const std::pair<const char*, const char*> captions[] = {
        {"Cmd0", "&Recevoir"}, {"Cmd1", "&Fermer"}, {"Cmd2", "&Visualiser"}, {"Cmd4", "Recherche Fichiers Tampon"}};
    for (const auto& [name, text] : captions)
        EXPECT_EQ(form->findChild<QPushButton*>(name)->text(), QString::fromUtf8(text)) << name;
    EXPECT_EQ(form->cmd(Sauvnet2Frm::Recherche)->toolTip(), "Recherche les fichiers Tampon sur Internet");
    form->close();
}

// The first three fields are the stored values, where nullptr leaves the key out. The next three
// are what the form shows, and the last three what Sauvnet.ini holds after close.
struct SettingsCase {
    const char* name;
    const char* effaceAuto; // nullptr: key absent
    const char* modeCopy;
    const char* dest;
    bool checked;
    int modeIndex;
    const char* destText;
    const char* writtenEfface;
    const char* writtenMode;
    const char* writtenDest;
};

TEST(Sauvnet2Frm, SettingsReadAndWritten)
{
    // Traced through the cases: only "-1" checks the box, and "1" or "oui" are written back as
    // "0". ModeCopy "7" is past the last item, index 4, and "-1" is negative; both fall back to 0.
    // A stored AGA00 shows as HorsAGA and is written back as AGA00.
    const SettingsCase cases[] = {
        {"first start", nullptr, nullptr, nullptr, false, 0, "HorsAGA", "0", "0", "AGA00"},
        {"stored choices", "-1", "2", "AGA10", true, 2, "AGA10", "-1", "2", "AGA10"},
        {"last item", "0", "4", "AGA64", false, 4, "AGA64", "0", "4", "AGA64"},
        {"values never written", "1", "7", "AGA00", false, 0, "HorsAGA", "0", "0", "AGA00"},
        {"negative index and text", "oui", "-1", "AGA28", false, 0, "AGA28", "0", "0", "AGA28"},
    };
    for (const SettingsCase& c : cases) {
        ReceiveFolder folder;
        if (c.effaceAuto)
            folder.set(kTamponSection, "EffaceAuto", c.effaceAuto);
        if (c.modeCopy)
            folder.set(kTamponSection, "ModeCopy", c.modeCopy);
        if (c.dest)
            folder.set(kTamponSection, "DossierFTP", c.dest);
        auto form = folder.load();
        EXPECT_EQ(form->effaceAutoChk()->isChecked(), c.checked) << c.name;
        EXPECT_EQ(form->EffaceAuto(), c.checked) << c.name;
        EXPECT_EQ(form->modeCopyCb()->currentIndex(), c.modeIndex) << c.name;
        EXPECT_EQ(form->ModeCopy(), c.modeIndex) << c.name;
        EXPECT_EQ(form->destCb()->currentText(), c.destText) << c.name;
        form->close();
        EXPECT_EQ(folder.get("EffaceAuto"), c.writtenEfface) << c.name;
        EXPECT_EQ(folder.get("ModeCopy"), c.writtenMode) << c.name;
        EXPECT_EQ(folder.get("DossierFTP"), c.writtenDest) << c.name;
        // Every close consumes the job file, whatever the settings.
        EXPECT_FALSE(QFile::exists(JobFilePath(folder.dir.path()))) << c.name;
    }
}

TEST(Sauvnet2Frm, ChoicesSurviveTheNextStart)
{
    ReceiveFolder folder;
    {
        auto form = folder.load();
        choose(form->modeCopyCb(), QStringLiteral("Unité de disquette B:"));
        form->effaceAutoChk()->setChecked(true);
        choose(form->destCb(), "AGA44");
        EXPECT_EQ(form->destCb()->toolTip(), QStringLiteral("Documents comptables destinés à l'AGA44"));
        form->close();
    }
    // The first close removed the job file; the choices must come back from Sauvnet.ini alone.
    folder.writeJob();
    auto again = folder.load();
    EXPECT_EQ(again->modeCopyCb()->currentText(), QStringLiteral("Unité de disquette B:"));
    EXPECT_TRUE(again->effaceAutoChk()->isChecked());
    EXPECT_EQ(again->destCb()->currentText(), "AGA44");
    again->close();
}

struct SearchCase {
    const char* agaMode;
    const char* dest;
    bool visible;
};

TEST(Sauvnet2Frm, SearchButtonFollowsTheStationsRights)
{
    // Case by case: AGAMode "-1" shows the button for every destination tried. "10" and "28" show
    // it only with AGA10 and AGA28 respectively. An absent AGAMode hides it with AGA10, and "0"
    // hides it with HorsAGA.
    const SearchCase cases[] = {
        {"10", "AGA10", true},     {"10", "AGA28", false},  {"10", "HorsAGA", false},
        {"-1", "AGA10", true},     {"-1", "AGA64", true},   {"-1", "HorsAGA", true},
        {nullptr, "AGA10", false}, {"0", "HorsAGA", false}, {"28", "AGA28", true},
    };
    for (const SearchCase& c : cases) {
        ReceiveFolder folder;
        if (c.agaMode)
            folder.set("General", "AGAMode", c.agaMode);
        // Once as the stored destination, once chosen in the list.
        folder.set(kTamponSection, "DossierFTP", c.dest == QStringLiteral("HorsAGA") ? "AGA00" : c.dest);
        auto form = folder.load();
        const QString label = QStringLiteral("%1 %2").arg(c.agaMode, c.dest);
        EXPECT_EQ(shown(form->cmd(Sauvnet2Frm::Recherche)), c.visible) << label.toStdString();
        // Picking another destination first means the button's state after the second choice comes
        // from the pick, not from load.
        choose(form->destCb(), c.dest == QStringLiteral("AGA10") ? "AGA28" : "AGA10");
        choose(form->destCb(), c.dest);
        EXPECT_EQ(shown(form->cmd(Sauvnet2Frm::Recherche)), c.visible) << label.toStdString();
        form->close();
    }
}

TEST(Sauvnet2Frm, BusyHidesTheActionsAndRefusesToClose)
{
    ReceiveFolder folder;
    folder.set("General", "AGAMode", "-1");
    auto form = folder.load();
    form->show();
    auto* cadre = form->findChild<QGroupBox*>("Cadre0");
    // Busy swaps the three left buttons for the progress frame's titles and values, and disables
    // the dossier frame and destination list. The search button stays visible but disabled. The
    // progress bar exists only while busy.
    const auto check = [&](bool busy) {
        EXPECT_EQ(cadre->isEnabled(), !busy);
        EXPECT_EQ(form->destCb()->isEnabled(), !busy);
        for (int i : {0, 1, 2})
            EXPECT_EQ(form->cmd(i)->isVisible(), !busy) << i;
        EXPECT_TRUE(form->cmd(Sauvnet2Frm::Recherche)->isVisible());
        EXPECT_EQ(form->cmd(Sauvnet2Frm::Recherche)->isEnabled(), !busy);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(form->progressFrame()->title(i)->isVisible(), busy) << i;
            EXPECT_EQ(form->progressFrame()->value(i)->isVisible(), busy) << i;
        }
        EXPECT_EQ(form->findChild<QProgressBar*>() != nullptr, busy);
    };
    form->setBusy(true);
    check(true);
    // Answering no to the offer to cancel leaves the work running: close is refused, Cancel is not
    // raised and the job file stays.
    folder.prompter.answer(false); // the close box offers to cancel; the user goes on
    EXPECT_FALSE(form->close());
    EXPECT_FALSE(form->state().Cancel.raised());
    EXPECT_TRUE(QFile::exists(JobFilePath(folder.dir.path())));
    form->setBusy(false);
    check(false);
    EXPECT_TRUE(form->close());
}

TEST(Sauvnet2Frm, ButtonsRunTheirActions)
{
    ReceiveFolder folder;
    auto form = folder.load();
    form->show();
    QStringList ran;
    bool received = false;
    // The receive action returns whether reception succeeded; the view and search actions return
    // nothing.
    form->setActions({[&] {
                          ran << "receive";
                          return received;
                      },
                      [&] { ran << "view"; }, [&] { ran << "search"; }});
    // Enter presses the focused button.
    form->activateWindow();
    form->cmd(Sauvnet2Frm::Visualiser)->setFocus();
    // A push button answers Return with animateClick, so the action runs a moment later. The loop
    // below processes events until it has run or two seconds pass.
    QTest::keyClick(form->cmd(Sauvnet2Frm::Visualiser), Qt::Key_Return);
    for (QDeadlineTimer deadline(2000); ran.isEmpty() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20); // animateClick clicks a moment later
    EXPECT_EQ(ran, QStringList{"view"});
    EXPECT_TRUE(form->isVisible());
    // A reception that failed leaves the form open for another try; one that succeeded closes it.
    QTest::mouseClick(form->cmd(Sauvnet2Frm::Recevoir), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(QFile::exists(JobFilePath(folder.dir.path())));
    received = true;
    QTest::mouseClick(form->cmd(Sauvnet2Frm::Recevoir), Qt::LeftButton);
    EXPECT_EQ(ran, (QStringList{"view", "receive", "receive"}));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(JobFilePath(folder.dir.path())));
}

} // namespace

} // namespace sauvnet
