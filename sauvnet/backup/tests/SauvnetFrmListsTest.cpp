// The backup form's date, deletion and dossier list buttons, offscreen, against the FTP
// fixture: a backup sent by one station, then found, chosen and restored by another.
#include "backup/ListeDFrm.h"
#include "backup/SauvnetFrm.h"
#include "testsupport/transfer/BackupTestSteps.h"
#include "testsupport/transfer/ListsTestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// Shown once the remote archive is gone; the last date check must produce exactly this text.
const QString kNoBackup = QStringLiteral("Aucune sauvegarde présente sur Internet !");

void click(SauvnetFrm& form, SauvnetFrm::Button button)
{
    // Goes through QTest so the button emits clicked as it would for a real press.
    QTest::mouseClick(form.cmd(button), Qt::LeftButton);
}

// Chooses `number` in the dossier list that "Recherche Dossiers" opens, once it is read.
void chooseInList(SauvnetFrm& form, const QString& number)
{
    // Queued with a zero delay so it runs from the event loop that keeps turning while the click
    // below is still being handled and the list is open.
    QTimer::singleShot(0, &form, [&form, number] {
        auto* list = form.findChild<ListeDFrm*>();
        // An ASSERT inside the lambda only leaves the lambda, not the test.
        ASSERT_NE(list, nullptr);
        // The Ok button becomes enabled once the list has been read, so it serves as the signal to
        // go on.
        if (!WaitUntil([list] { return list->bouton(ListeDFrm::Ok)->isEnabled(); })) {
            ADD_FAILURE() << "the dossier list was not read in time";
            // The click that opened it returns; a list refuses to close while it reads.
            WaitUntil([list] { return list->close(); });
            return;
        }
        const QAbstractItemModel* model = list->listFich()->model();
        // Selects the row whose first column matches; if none matches, Ok is pressed with whatever
        // row is current.
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() == number)
                list->listFich()->setCurrentIndex(model->index(r, 0));
        }
        // Pressing Ok is what hands the choice back to the form.
        QTest::mouseClick(list->bouton(ListeDFrm::Ok), Qt::LeftButton);
    });
    click(form, SauvnetFrm::RechercheDossiers);
}

} // namespace

// Five boxes are expected: the date info, two confirmations and an info for the deletion, then the
// second date info.
TEST(SauvnetFrmLists, DateAndDeletionButtonsKeepTheIdleLayout)
{
    BackupStation st(FtpFixture::forTest(QStringLiteral("rw")));
    st.writeDossier(BackupStation::sampleDossier());
    ASSERT_TRUE(SendAsBackup(st));
    // Clears what the sending step recorded, so the prompter's texts start from the form's own
    // boxes.
    st.resetDoubles();
    SauvnetFrm form(st.state, st.prompter);
    // Puts the form in the idle layout first, so the checks below show that no button left it
    // changed.
    form.showAction(SauvnetFrm::BusyMode::Idle);

    st.prompter.expectInfo();
    click(form, SauvnetFrm::DateSauvegarde);
    st.prompter.answer(true).answer(true).expectInfo();
    click(form, SauvnetFrm::SupprimerSauvegarde);
    st.prompter.expectInfo();
    click(form, SauvnetFrm::DateSauvegarde);

    const QStringList texts = st.prompter.texts();
    ASSERT_EQ(texts.size(), 5);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Dernière sauvegarde Internet:\n\nLe "))) << texts[0].toStdString();
    EXPECT_EQ(texts[3], QStringLiteral("Sauvegarde internet supprimé."));
    EXPECT_EQ(texts[4], kNoBackup);
    EXPECT_FALSE(form.isRunning());
    EXPECT_FALSE(form.cmd(SauvnetFrm::DateSauvegarde)->isHidden());
    EXPECT_FALSE(form.cmd(SauvnetFrm::SupprimerSauvegarde)->isHidden());
    EXPECT_TRUE(form.findChild<QGroupBox*>(QStringLiteral("Cadre0"))->isEnabled());
    // The deletion really removed the archive from the server, not just the form's view of it.
    EXPECT_TRUE(st.remoteNames().isEmpty());
}

TEST(SauvnetFrmLists, ChosenDossierIsRestoredIntoAFolderThatDidNotExist)
{
    BackupStation st(FtpFixture::forTest(QStringLiteral("rw")));
    st.writeDossier(BackupStation::sampleDossier());
    ASSERT_TRUE(SendAsBackup(st));
    // Taken before the state is switched, to compare byte for byte with what the other station
    // restores.
    const QMap<QString, QByteArray> sent = st.dossierFiles();

    // Another workstation: its current dossier P00001, no P00123 beside it.
    TempDir other;
    st.resetDoubles();
    // The current dossier lives inside the other temporary folder, so the restore target P00123
    // would sit beside P00001 there.
    st.state.DossierPath = other.path() + QStringLiteral("/P00001/");
    st.state.DossierNum = QStringLiteral("P00001");
    st.state.DossierTitle = QStringLiteral("AUTRE");
    SauvnetFrm form(st.state, st.prompter);
    form.show();
    chooseInList(form, QStringLiteral("P00123"));

    // Choosing from the list alone switches the run state and the form to the chosen dossier.
    EXPECT_EQ(st.state.DossierNum, QStringLiteral("P00123"));
    EXPECT_EQ(st.state.DossierTitle, QStringLiteral("DUPONT"));
    EXPECT_EQ(st.state.RemoteDossierIndex, 2);
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Txt0"))->text(), QStringLiteral("P00123"));
    ASSERT_EQ(form.typeTrfCb()->count(), 1);
    // Choosing does not create the local folder; only receiving does.
    EXPECT_FALSE(QDir(other.file(QStringLiteral("P00123"))).exists());

    // Receiving asks two confirmations, then reports with one info box.
    st.prompter.answer(true).answer(true).expectInfo();
    click(form, SauvnetFrm::Recevoir);
    EXPECT_TRUE(st.prompter.allAnswersUsed());
    QMap<QString, QByteArray> restored;
    const QDir dir(other.file(QStringLiteral("P00123")));
    // Compares names and contents file by file, so a missing, extra or altered file fails the
    // test.
    for (const QString& name : dir.entryList(QDir::Files))
        restored.insert(name, other.read(QStringLiteral("P00123/") + name));
    EXPECT_EQ(restored, sent);
    EXPECT_FALSE(form.isRunning());
}

} // namespace sauvnet
