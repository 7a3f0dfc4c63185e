/*
 * Tests the About box's texts, its topmost flag and its keys: Escape and the OK button close it as
 * accepted, while another key does nothing. Also tests the progress gauge's life. A set before
 * creation is ignored, createUnder puts a 0 to 100 bar under a frame, and destroy removes the bar
 * and may be repeated.
 */
#include "testsupport/QtPrinters.h"
#include "widgets/AboutForm.h"
#include "widgets/ProgressGauge.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace sauvnet {

TEST(AboutForm, ShowsNameVersionAndDescription)
{
    AboutForm box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("À propos de BilvaronBak"));
    EXPECT_EQ(box.findChild<QLabel*>("Lbl0")->text(), QStringLiteral("BilvaronBak"));
    EXPECT_EQ(box.findChild<QLabel*>("Lbl1")->text(), QStringLiteral("Version 2.08"));
    EXPECT_EQ(box.findChild<QLabel*>("Lbl2")->text(), QStringLiteral("Sauvegarde de Bilvaron sur Internet"));
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(AboutForm, EscapeClosesLikeOkAndOtherKeysDoNothing)
{
    struct Case {
        Qt::Key key;
        bool closes;
    };
    for (const Case& c : {Case{Qt::Key_A, false}, Case{Qt::Key_Escape, true}}) {
        AboutForm box;
        box.show();
        QTest::keyClick(&box, c.key);
        EXPECT_EQ(box.isVisible(), !c.closes);
        // A dialog that has not been closed keeps result 0.
        EXPECT_EQ(box.result(), c.closes ? int(QDialog::Accepted) : 0);
    }
    AboutForm box;
    box.show();
    box.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), int(QDialog::Accepted));
}

TEST(ProgressGauge, ExistsOnlyBetweenCreateAndDestroy)
{
    QWidget form;
    form.resize(400, 300);
    ProgressGauge gauge;
    gauge.set(40); // before the bar exists: no effect, no crash
    EXPECT_FALSE(gauge.exists());

    auto* frame = new QGroupBox(&form);
    frame->setGeometry(10, 50, 300, 80);
    gauge.createUnder(&form, frame);
    ASSERT_TRUE(gauge.exists());
    auto* bar = form.findChild<QProgressBar*>("ProgressBar");
    ASSERT_TRUE(bar);
    // Top 137 is the frame's top 50 plus its height 80 plus a gap of 7; the width 300 matches the
    // frame's.
    EXPECT_EQ(bar->geometry(), QRect(8, 50 + 80 + 7, 300, 20)); // 100 twips under the frame
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    gauge.set(55);
    EXPECT_EQ(gauge.value(), 55);

    gauge.destroy();
    // A second destroy must do nothing.
    gauge.destroy();
    gauge.set(70);
    EXPECT_FALSE(gauge.exists());
    EXPECT_FALSE(form.findChild<QProgressBar*>("ProgressBar"));
}

} // namespace sauvnet
