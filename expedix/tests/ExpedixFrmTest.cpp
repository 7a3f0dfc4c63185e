#include "expedix/ExpedixFrm.h"

#include "expedix/TamponDialog.h"
#include "expedix/tests/StandInSauvnet.h"
#include "testsupport/ScriptedPrompter.h"
#include "testsupport/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace sauvnet {

namespace {

// A shown, active launcher over a temporary program folder.
class ExpedixFrmTest : public ::testing::Test {
public:
    void open()
    {
        // `form` is declared after the folder and the prompter, so it is destroyed before both of
        // the things it uses.
        form = std::make_unique<ExpedixFrm>(dir.path(), prompter);
        form->show();
        form->activateWindow();
        // Key clicks and focus checks only work on the active window, hence the wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    template <class T = QWidget>
    T* control(const char* name) const
    {
        // Looks a control up by object name; a missing one is reported with that name, yet a null
        // is still returned.
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    // Index 0 is the Transfert button and any other index the browse button.
    QPushButton* button(int index) const { return control<QPushButton>(index ? "Bouton1" : "Bouton0"); }
    // Types as a user would: each character a key press, then the focus moves on.
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QString focusName() const { return form->focusWidget() ? form->focusWidget()->objectName() : QString(); }

    TempDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<ExpedixFrm> form;
};

TEST_F(ExpedixFrmTest, ControlsCaptionsAndTabOrder)
{
    open();
    EXPECT_EQ(form->windowTitle(), "Transfert du Fichier Tampon.dat");
    EXPECT_EQ(control<QLabel>("Lbl1")->text(), "N° du Dossier :");
    EXPECT_EQ(control<QLabel>("Lbl2")->text(), "Intitulé du Dossier :");
    EXPECT_EQ(control<QLabel>("Lbl3")->text(), "Fichier Tampon :");
    EXPECT_EQ(button(0)->text(), "&Transfert");
    EXPECT_EQ(button(1)->toolTip(), "Parcourir");
    EXPECT_FALSE(button(1)->icon().isNull());
    EXPECT_FALSE(control<QLabel>("ImgTitre")->pixmap().isNull());
    auto* numCb = control<QComboBox>("NumCb");
    EXPECT_EQ(numCb->count(), 1);
    EXPECT_EQ(numCb->currentText(), "P");
    EXPECT_EQ(edit("NumDossierTxt")->maxLength(), 8);

    // Focus starts on Bouton0, and six Tab presses must visit the five other controls and come
    // back to it.
    QStringList order{focusName()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << focusName();
    }
    EXPECT_EQ(order, QStringList({"Bouton0", "NumCb", "NumDossierTxt", "IntituleDossierTxt", "TamponTxt", "Bouton1",
                                  "Bouton0"}));
}

TEST_F(ExpedixFrmTest, TypingAndLeavingRules)
{
    struct Case {
        const char* field;
        QString typed;
        QString whileTyping;
        QString afterLeaving;
    };
    // whileTyping is what the per-key rules leave and afterLeaving is what the leaving rule gives.
    // "123456789" stops at the 8-character limit as "12345678", and padding then keeps the last
    // five, "45678". In the title, letters are upper-cased, the ő is swallowed, and blanks are
    // trimmed on leaving.
    const Case cases[] = {
        {"NumDossierTxt", "7", "7", "00007"},
        {"NumDossierTxt", "1a2-3", "123", "00123"},
        {"NumDossierTxt", "1 2 3", "1 2 3", "00123"},
        {"NumDossierTxt", "123456789", "12345678", "45678"},
        {"IntituleDossierTxt", "abc \u00e9", "ABC \u00e9", "ABC \u00e9"},
        {"IntituleDossierTxt", "  garage\u0151 ", "  GARAGE ", "GARAGE"},
        {"TamponTxt", " /x/tampon.dat ", " /x/tampon.dat ", "/x/tampon.dat"},
    };
    open();
    for (const Case& c : cases) {
        QLineEdit* field = edit(c.field);
        field->clear();
        type(field, c.typed);
        EXPECT_EQ(field->text(), c.whileTyping) << c.field << " " << c.typed.toStdString();
        // Moving the focus away is what triggers the leaving rules.
        button(0)->setFocus();
        EXPECT_EQ(field->text(), c.afterLeaving) << c.field << " " << c.typed.toStdString();
    }
}

TEST_F(ExpedixFrmTest, RefusalsShowTheMessageAndMoveTheFocus)
{
    // With a real Tampon.dat in the folder, the bare "Tampon.dat" case is refused for its name,
    // since it has no folder part, rather than for being absent.
    dir.write("Tampon.dat", "x");
    struct Case {
        QString number, title, tampon;
        QString message;
        QString focus;
    };
    const Case cases[] = {
        {"", "T", "", "Inscrivez un numéro de dossier !", "NumDossierTxt"},
        {"00001", "", "", "Inscrivez un intitulé de dossier !", "IntituleDossierTxt"},
        {"00001", "T", "", "Inscrivez la localisation du fichier Tampon.dat !", "TamponTxt"},
        {"00001", "T", "Tampon.dat", "Ce n'est pas un fichier Tampon.dat !", "TamponTxt"},
        {"00001", "T", dir.file("absent/Tampon.dat"), "Impossible de trouver le fichier Tampon.dat !", "TamponTxt"},
    };
    open();
    for (const Case& c : cases) {
        edit("NumDossierTxt")->setText(c.number);
        edit("IntituleDossierTxt")->setText(c.title);
        edit("TamponTxt")->setText(c.tampon);
        button(0)->setFocus();
        // Each case's click must show an information box.
        prompter.expectInfo();
        QTest::mouseClick(button(0), Qt::LeftButton);
        ASSERT_FALSE(prompter.boxes().isEmpty());
        const ScriptedPrompter::Box box = prompter.boxes().last();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.title, "Transfert du Fichier Tampon.dat");
        EXPECT_EQ(box.icon, Prompter::Icon::Exclamation);
        EXPECT_EQ(focusName(), c.focus) << c.message.toStdString();
        EXPECT_TRUE(form->isVisible());
    }
    // No refusal may leave a job file behind.
    EXPECT_FALSE(QFile::exists(dir.file("Sauvnet.tmp")));
}

TEST_F(ExpedixFrmTest, TransferHandsOverToSauvnetAndCloses)
{
    StandInSauvnet sauvnet(dir);
    const QString chosen = dir.write("member/Tampon.dat", "ENTRIES");
    open();
    type(edit("NumDossierTxt"), "123");
    type(edit("TamponTxt"), chosen);
    // The title is left by the access key: its leaving rule must still apply.
    type(edit("IntituleDossierTxt"), "garage du centre ");
    // Alt+T is the access key of "&Transfert". Pressing it takes the focus from the title, whose
    // trailing blank must then be trimmed to give "GARAGE DU CENTRE" in the job.
    QTest::keyClick(edit("IntituleDossierTxt"), Qt::Key_T, Qt::AltModifier); // clicks after a short animation

    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); })) << "the launcher ends after the hand-over";
    EXPECT_FALSE(sauvnet.finished()) << "Expedix waited for Sauvnet";
    // Job lines end with CRLF, and the typed "123" became "P00123" through padding.
    const QByteArray job = "1\r\n" + dir.path().toUtf8() + "\r\nP00123\r\nGARAGE DU CENTRE\r\n";
    EXPECT_EQ(dir.read("Sauvnet.tmp"), job);
    EXPECT_EQ(dir.read("Tampon.dat"), "ENTRIES");
    ASSERT_TRUE(sauvnet.waitFor("started"));
    EXPECT_EQ(sauvnet.record(), "started args=0\n" + job);
    // The fields are also saved to Expedix.ini, with CRLF line ends.
    const QByteArray ini = dir.read("Expedix.ini");
    EXPECT_TRUE(ini.contains("NumDossier=00123\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("IntituleDossier=GARAGE DU CENTRE\r\n")) << ini.toStdString();
    sauvnet.release();
    EXPECT_TRUE(sauvnet.waitFor("finished"));
}

TEST_F(ExpedixFrmTest, SettingsShownAtOpenAndSavedOnClose)
{
    // Values read at open are shown as stored: NumDossier=7 is not padded.
    dir.write("Expedix.ini", "[General]\r\nNumDossier=7\r\nIntituleDossier=abc\r\nTampon=/x/Tampon.dat\r\n");
    open();
    EXPECT_EQ(edit("NumDossierTxt")->text(), "7");
    EXPECT_EQ(edit("IntituleDossierTxt")->text(), "abc");
    EXPECT_EQ(edit("TamponTxt")->text(), "/x/Tampon.dat");
    // A field emptied before closing loses its key in the ini instead of saving an empty value,
    // and reopening shows it empty.
    edit("IntituleDossierTxt")->clear();
    form->close();
    const QByteArray ini = dir.read("Expedix.ini");
    EXPECT_TRUE(ini.contains("NumDossier=7")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("IntituleDossier")) << ini.toStdString();
    open();
    EXPECT_EQ(edit("IntituleDossierTxt")->text(), "");
}

TEST(TamponDialog, StartsAtTheFieldsFolderAndName)
{
    TempDir dir;
    dir.write("compta/Tampon.dat", "x");
    QFileDialog dialog;
    SetUpTamponDialog(dialog, dir.file("compta/Tampon.dat"), u'/');
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.windowTitle(), "Sélection du fichier Tampon");
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Fichier Tampon Bilvaron (*.dat)"});
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), "Sélectionner dans:");
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "OK");
    EXPECT_EQ(dialog.viewMode(), QFileDialog::List);
    // The dialog starts in the current path's folder, with its file name selected.
    EXPECT_EQ(dialog.directory().absolutePath(), dir.file("compta"));
    EXPECT_EQ(dialog.selectedFiles().value(0), dir.file("compta/Tampon.dat"));
}

TEST_F(ExpedixFrmTest, BrowseChecksTheChosenFile)
{
    dir.write("compta/tampon.DAT", "x");
    dir.write("compta/notes.dat", "x");
    struct Case {
        QString name;    // typed in the dialog; empty: the dialog is cancelled
        QString message; // box shown, or none
        QString fieldAfter;
    };
    // The start path lies in a folder that does not exist, so fieldAfter equal to it means the
    // field was left unchanged.
    const QString start = dir.file("compta/old/Tampon.dat");
    const Case cases[] = {
        {"", "", start},
        {"notes.dat", "Ce n'est pas un fichier Tampon.dat !", start},
        {"Tampon", "Ce fichier est introuvable !", start},
        {"tampon.DAT", "", dir.file("compta/tampon.DAT")},
    };
    open();
    for (const Case& c : cases) {
        edit("TamponTxt")->setText(start);
        if (!c.message.isEmpty())
            prompter.expectInfo();
        const qsizetype boxesBefore = prompter.boxes().size();
        // The browse click blocks in the modal dialog; this timer fires inside the dialog's loop,
        // finds the dialog and answers it.
        QTimer::singleShot(0, form.get(), [&] {
            auto* dialog = form->findChild<QFileDialog*>();
            ASSERT_TRUE(dialog);
            if (c.name.isEmpty())
                return dialog->reject();
            dialog->setDirectory(dir.file("compta"));
            dialog->selectFile(c.name);
            static_cast<QDialog*>(dialog)->accept(); // the dialog's own checks run
        });
        QTest::mouseClick(button(1), Qt::LeftButton);
        EXPECT_EQ(edit("TamponTxt")->text(), c.fieldAfter) << c.name.toStdString();
        EXPECT_EQ(prompter.boxes().size(), boxesBefore + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompter.boxes().last().text, c.message);
        }
        // After browsing, the focus returns to the Transfert button whatever the outcome.
        EXPECT_EQ(focusName(), "Bouton0");
    }
}

} // namespace

} // namespace sauvnet
