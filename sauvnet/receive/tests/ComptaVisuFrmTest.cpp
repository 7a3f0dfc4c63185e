/*
 * Tests the Tampon viewer. It covers the twips layout rules and the minimum size, and the window
 * placement stored in the Tampon section of Sauvnet.ini. It also checks the calculator button's
 * effect on the topmost band, and the reading of Tampon.dat into the list, the totals and the
 * status. Finally it checks the table model's columns and the captions. Each case uses its own
 * TempDir, so no stored settings carry over from one case to the next.
 */
#include "receive/ComptaVisuFrm.h"
#include "core/IniFile.h"
#include "receive/AmountBox.h"
#include "receive/ReadTamponEntries.h"
#include "receive/ViewerLayout.h"
#include "testsupport/Fifo.h"
#include "testsupport/RecordingView.h"
#include "testsupport/TamponRecords.h"
#include "testsupport/TempDir.h"
#include "transfer/ReceptionSettings.h"
#include "transfer/TamponFile.h"
#include "transfer/TamponModel.h"
#include "widgets/Topmost.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace sauvnet {

namespace {

QString key(const TempDir& dir, const char* key)
{
    return ReadIni(dir.file("Sauvnet.ini"), kTamponSection, key);
}

// Writes a placement as the viewer stores it: a state number, the position in twips and the
// whole-window size in twips. The cases below use 0 for normal, 1 for minimised and 2 for
// maximised.
void storePlacement(const TempDir& dir, const QRect& twips, int state)
{
    const QString ini = dir.file("Sauvnet.ini");
    WriteIni(ini, kTamponSection, "WindowState", QString::number(state));
    WriteIni(ini, kTamponSection, "Left", QString::number(twips.x()));
    WriteIni(ini, kTamponSection, "Top", QString::number(twips.y()));
    WriteIni(ini, kTamponSection, "Width", QString::number(twips.width()));
    WriteIni(ini, kTamponSection, "Height", QString::number(twips.height()));
}

QRect storedTwips(const TempDir& dir)
{
    return {key(dir, "Left").toInt(), key(dir, "Top").toInt(), key(dir, "Width").toInt(), key(dir, "Height").toInt()};
}

// The window's placement as stored: frame position, size of the whole window.
QRect twips(const QWidget& w)
{
    // For a top-level widget x() and y() give the frame position, while size() is the client size,
    // so the frame allowance is added back to match the stored width and height.
    const QSize size = FormTwipsFromClient(w.size());
    return {PixelsToTwips(w.x()), PixelsToTwips(w.y()), size.width(), size.height()};
}

TEST(ViewerLayout, ResizeRulesInTwips)
{
    // The expected values follow from the offsets: 12000−360=11640, 11640−975=10665,
    // 6000−3165=2835, 12000−1455=10545, 6000−1320=4680, 6000−1500=4500 and 6000−1560=4440.
    const ViewerLayout l = ComputeViewerLayout({12000, 6000});
    EXPECT_EQ(l.form, QSize(12000, 6000));
    EXPECT_EQ(l.cadre0Width, 11640);
    EXPECT_EQ(l.imgLeft, 10665);
    EXPECT_EQ(l.listWidth, 11640);
    EXPECT_EQ(l.listHeight, 2835);
    EXPECT_EQ(l.fermerLeft, 10545);
    EXPECT_EQ(l.fermerTop, 4680);
    EXPECT_EQ(l.calcTop, 4500);
    EXPECT_EQ(l.cadre1Top, 4440);

    // Each pair gives an asked size and the expected result. Only a dimension below its minimum is
    // raised, so 15000×100 keeps its width.
    const std::pair<QSize, QSize> minimum[] = {
        {{8000, 3000}, {10200, 4170}}, {{8000, 9000}, {10200, 9000}}, {{15000, 100}, {15000, 4170}}};
    for (const auto& [asked, got] : minimum)
        EXPECT_EQ(ComputeViewerLayout(asked).form, got);
}

TEST(ViewerLayout, FormAppliesTheRulesAndItsMinimum)
{
    TempDir dir;
    ComptaVisuFrm viewer(dir.file("Sauvnet.ini"));
    viewer.show();
    // The window is sized from the client: 12000×6000 twips is a client of 792×367 px.
    viewer.resize(ClientFromFormTwips({12000, 6000}));
    EXPECT_EQ(FormTwipsFromClient(viewer.size()), QSize(12000, 6000));
    // The list rectangle in pixels: 120/15=8, 1485/15=99, 11640/15=776 and 2835/15=189.
    EXPECT_EQ(viewer.lView()->geometry(), QRect(8, 99, 776, 189));
    // Fermer sits at 10545/15=703 and 4680/15=312. Calculatrice's top is 4500/15=300.
    EXPECT_EQ(viewer.bouton(ComptaVisuFrm::Fermer)->pos(), QPoint(703, 312));
    EXPECT_EQ(viewer.bouton(ComptaVisuFrm::Calculatrice)->y(), 300);

    // Asking for less than the minimum leaves the window at 10200×4170 twips.
    viewer.resize(ClientFromFormTwips({8000, 3000}));
    EXPECT_EQ(FormTwipsFromClient(viewer.size()), QSize(10200, 4170));
    // Nothing overlaps at the smallest size.
    const QRect fermer = viewer.bouton(ComptaVisuFrm::Fermer)->geometry();
    const QRect calc = viewer.bouton(ComptaVisuFrm::Calculatrice)->geometry();
    EXPECT_LT(calc.right(), fermer.left());
    EXPECT_LT(viewer.lView()->geometry().bottom(), calc.top());
    EXPECT_LE(fermer.bottom(), viewer.statBar()->geometry().top());
}

struct PlacementCase {
    const char* name;
    Qt::WindowState closedIn;
    int storedState;
    bool reopensMaximised;
};

TEST(ComptaVisuFrm, PlacementSavedAndRestored)
{
    const QRect before(1500, 1200, 12000, 6000);
    // The move to 40,30 px is 600,450 twips. The new size, 13500×6750, differs from the stored one
    // so that a save can be detected.
    const QRect moved(PixelsToTwips(40), PixelsToTwips(30), 13500, 6750);
    const PlacementCase cases[] = {
        {"normal", Qt::WindowNoState, 0, false},
        {"minimised", Qt::WindowMinimized, 1, false},
        {"maximised", Qt::WindowMaximized, 2, true},
    };
    for (const PlacementCase& c : cases) {
        TempDir dir;
        // Every case starts from the same normal placement, before.
        storePlacement(dir, before, 0);
        {
            ComptaVisuFrm viewer(dir.file("Sauvnet.ini"));
            // The stored placement is applied in the constructor, before show.
            EXPECT_EQ(twips(viewer), before) << c.name;
            viewer.show();
            viewer.move(40, 30);
            viewer.resize(ClientFromFormTwips(moved.size()));
            if (c.closedIn != Qt::WindowNoState)
                viewer.setWindowState(c.closedIn);
            // Fermer closes and saves. The block ends the viewer's life before the ini file is
            // read.
            QTest::mouseClick(viewer.bouton(ComptaVisuFrm::Fermer), Qt::LeftButton);
            EXPECT_FALSE(viewer.isVisible()) << c.name;
        }
        EXPECT_EQ(key(dir, "WindowState"), QString::number(c.storedState)) << c.name;
        // Only a close in the normal state stores the new rectangle. A minimised or maximised
        // close records the state but keeps the previous normal rectangle.
        const QRect expected = c.storedState == 0 ? moved : before;
        EXPECT_EQ(storedTwips(dir), expected) << c.name;

        ComptaVisuFrm again(dir.file("Sauvnet.ini"));
        // A maximised state comes back, but a minimised one never reopens minimised.
        EXPECT_EQ(again.isMaximized(), c.reopensMaximised) << c.name;
        EXPECT_FALSE(again.isMinimized()) << c.name;
        again.show();
        // Leaving the maximised state shows that the stored normal rectangle was kept for it.
        again.setWindowState(Qt::WindowNoState);
        EXPECT_EQ(twips(again), expected) << c.name;
        again.close();
    }
}

TEST(ComptaVisuFrm, CalculatorButtonPutsTheViewerBehindIt)
{
    TempDir dir;
    ComptaVisuFrm viewer(dir.file("Sauvnet.ini"));
    viewer.show();
    QWindow* const native = viewer.windowHandle();
    // The viewer starts in the topmost band.
    ASSERT_TRUE(IsTopmost(&viewer));
    // No calculator on the path: only the viewer's own move is seen.
    const QByteArray path = qgetenv("PATH");
    // PATH points at an empty folder, so no calculator starts and only the viewer's own change of
    // band is seen. The old PATH is put back afterwards.
    qputenv("PATH", dir.path().toLocal8Bit());
    // A second press must give the same result. The native window must stay the same one, so the
    // viewer is not recreated, and it must stay visible.
    for (int press = 0; press < 2; ++press) {
        viewer.findChild<QAbstractButton*>("Bouton1")->click();
        EXPECT_FALSE(IsTopmost(&viewer));
        EXPECT_EQ(viewer.windowHandle(), native);
        EXPECT_TRUE(viewer.isVisible());
    }
    qputenv("PATH", path);
}

TEST(ComptaVisuFrm, NoStoredPlacementKeepsTheDesign)
{
    TempDir dir;
    ComptaVisuFrm viewer(dir.file("Sauvnet.ini"));
    EXPECT_EQ(FormTwipsFromClient(viewer.size()), kViewerDesignTwips);
    EXPECT_FALSE(viewer.isMaximized());
}

TEST(ComptaVisuFrm, DamagedPlacementKeepsAUsableWindow)
{
    struct Case {
        const char* name;
        QStringList keys;
    };
    // Each case is written as key and value pairs: an unknown state, a width that is not a number,
    // a position far off every screen, and an absurd size.
    const Case cases[] = {
        {"unknown state", {"WindowState", "7"}},
        {"width not a number", {"Width", "abc", "Height", "6000", "Left", "15", "Top", "15"}},
        {"off every screen", {"Width", "12000", "Height", "6000", "Left", "-9e15", "Top", "9e15"}},
        {"absurd size", {"Width", "1e30", "Height", "-5", "Left", "0", "Top", "0"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (int i = 0; i + 1 < c.keys.size(); i += 2)
            WriteIni(dir.file("Sauvnet.ini"), kTamponSection, c.keys[i], c.keys[i + 1]);
        ComptaVisuFrm viewer(dir.file("Sauvnet.ini"));
        viewer.show();
        EXPECT_FALSE(viewer.isMaximized()) << c.name;
        EXPECT_FALSE(viewer.isMinimized()) << c.name;
        EXPECT_GE(FormTwipsFromClient(viewer.size()).width(), kViewerMinimumTwips.width()) << c.name;
        EXPECT_GE(FormTwipsFromClient(viewer.size()).height(), kViewerMinimumTwips.height()) << c.name;
        // A point just inside the frame must be on some screen, which proves the window was
        // brought back onto one.
        EXPECT_TRUE(QGuiApplication::screenAt(viewer.pos() + QPoint(20, 10))) << c.name;
        viewer.close();
    }
}

struct ReadCase {
    const char* name;
    QList<QByteArray> amounts;
    int trailing; // bytes after the last whole record
    const char* status;
    const char* totals[3];
    bool negative;
};

TEST(ComptaVisuFrm, ReadTamponEntriesFillsListTotalsAndStatus)
{
    const QLocale fr(QLocale::French, QLocale::France);
    // The totals are entries, outflows and balance. In the last case the "nan" record counts
    // toward the three entries in the status but adds nothing to the totals, and the 100 trailing
    // bytes are not counted: 1234.5−0.5 gives 1234,00.
    const ReadCase cases[] = {
        {"header only", {}, 0, "0 écritures dans le fichier Tampon.dat", {"0,00", "0,00", "0,00"}, false},
        {"negative balance",
         {"100.00", "-250.00"},
         0,
         "2 écritures dans le fichier Tampon.dat",
         {"100,00", "250,00", "-150,00"},
         true},
        {"positive with a partial record",
         {"1234.5", "-0.5", "nan"},
         100,
         "3 écritures dans le fichier Tampon.dat",
         {"1 234,50", "0,50", "1 234,00"},
         false},
    };
    for (const ReadCase& c : cases) {
        TempDir dir;
        QByteArray bytes = TamponHeader();
        for (const QByteArray& a : c.amounts)
            bytes += TamponRecord({.amount = a});
        bytes += QByteArray(c.trailing, 'x');
        dir.write("Tampon.dat", bytes);
        ComptaVisuFrm viewer(dir.file("Sauvnet.ini"));
        RecordingView reception;
        EXPECT_TRUE(ReadTamponEntries(dir.path(), viewer, reception)) << c.name;
        // The status is set before the read and cleared after it.
        EXPECT_EQ(reception.statuses,
                  (QStringList{QStringLiteral("Lecture des écritures du fichier Tampon.dat ..."), QString()}))
            << c.name;
        EXPECT_EQ(viewer.model()->rowCount(), c.amounts.size()) << c.name;
        EXPECT_EQ(viewer.statBar()->currentMessage(), QString::fromUtf8(c.status)) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(viewer.somTxt(i)->text(), QString::fromUtf8(c.totals[i]).replace(u' ', fr.groupSeparator()))
                << c.name << i;
        const QColor base = viewer.somTxt(2)->palette().color(QPalette::Base);
        // Only a negative balance turns the field's base colour to 255,128,128 and gives it the
        // warning tooltip.
        EXPECT_EQ(base == QColor(255, 128, 128), c.negative) << c.name;
        EXPECT_EQ(viewer.somTxt(2)->toolTip(), c.negative ? QStringLiteral("Le solde est négatif") : QString())
            << c.name;
    }
}

// A Tampon.dat that is a FIFO or larger than 32767 entries is not read: the viewer stays
// empty and nothing blocks.
TEST(ComptaVisuFrm, ReadTamponEntriesRefusesWhatCannotBeATamponFile)
{
    const struct {
        const char* name;
        std::function<void(const TempDir&)> make;
    } cases[] = {
        {"FIFO", [](const TempDir& d) { ASSERT_TRUE(MakeFifo(d.file("Tampon.dat"))); }},
        {"over 32767 entries",
         [](const TempDir& d) {
             d.write("Tampon.dat", TamponHeader() + TamponRecord({.amount = "1"}));
             // Growing the file to kTamponFileCap + 1 bytes puts it one byte over the cap without
             // writing each record.
             std::filesystem::resize_file(QFile::encodeName(d.file("Tampon.dat")).toStdString(),
                                          std::uintmax_t(kTamponFileCap + 1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir);
        ComptaVisuFrm viewer(dir.file("Sauvnet.ini"));
        RecordingView reception;
        bool read = true;
        // The read runs inside ReturnsDespiteFifo. It must return false and leave the model with
        // no rows.
        EXPECT_TRUE(ReturnsDespiteFifo(dir.file("Tampon.dat"),
                                       [&] { read = ReadTamponEntries(dir.path(), viewer, reception); }));
        EXPECT_FALSE(read);
        EXPECT_EQ(viewer.model()->rowCount(), 0);
    }
}

TEST(ComptaVisuFrm, BalanceColourFollowsTheLastReading)
{
    TempDir dir;
    ComptaVisuFrm viewer(dir.file("Sauvnet.ini"));
    // The design colour is kept, so the test can check that a positive reading after a negative
    // one puts it back and clears the tooltip.
    const QColor design = viewer.somTxt(2)->palette().color(QPalette::Base);
    viewer.showEntries(ParseTampon(TamponHeader() + TamponRecord({.amount = "-1"})));
    EXPECT_EQ(viewer.somTxt(2)->palette().color(QPalette::Base), QColor(255, 128, 128));
    viewer.showEntries(ParseTampon(TamponHeader() + TamponRecord({.amount = "1"})));
    EXPECT_EQ(viewer.somTxt(2)->palette().color(QPalette::Base), design);
    EXPECT_TRUE(viewer.somTxt(2)->toolTip().isEmpty());
}

TEST(ComptaVisuFrm, TotalsShowWholeAtTheSmallestSize)
{
    TempDir dir;
    ComptaVisuFrm viewer(dir.file("Sauvnet.ini"));
    viewer.show();
    // At the minimum size and with the largest amounts, each total's text must fit within the box
    // less 8 px. That can only be reached with a font smaller than the viewer's.
    viewer.resize(ClientFromFormTwips(kViewerMinimumTwips));
    viewer.showEntries(ParseTampon(TamponHeader() + TamponRecord({.amount = "99999999999.9"})
                                   + TamponRecord({.amount = "-1234567.89"})));
    for (int i = 0; i < 3; ++i) {
        const AmountBox* box = viewer.somTxt(i);
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->width() - 8) << i;
    }
    EXPECT_LT(viewer.somTxt(0)->font().pointSizeF(), viewer.font().pointSizeF());
}

TEST(ComptaVisuFrm, ColumnsTitlesAndAlignment)
{
    TamponModel model;
    // Seven columns: the amount columns are right-aligned, V is centred and the rest are
    // left-aligned.
    const std::tuple<const char*, Qt::Alignment> columns[] = {
        {"Date", Qt::AlignLeft},     {"Libellé", Qt::AlignLeft},  {"Observations", Qt::AlignLeft},
        {"Entrées", Qt::AlignRight}, {"Sorties", Qt::AlignRight}, {"V", Qt::AlignHCenter},
        {"Compte", Qt::AlignLeft}};
    ASSERT_EQ(model.columnCount(), 7);
    model.setTampon(ParseTampon(TamponHeader() + TamponRecord({.amount = "-3", .code = 'V'})));
    for (int c = 0; c < 7; ++c) {
        const auto& [title, align] = columns[c];
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8(title));
        const auto cell = model.data(model.index(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(cell & Qt::AlignHorizontal_Mask, align) << title;
    }
    // An amount of −3 shows as 3,00 under Sorties, so outflows are shown without their sign.
    EXPECT_EQ(model.data(model.index(0, TamponModel::Outflow), Qt::DisplayRole).toString(), "3,00");
    EXPECT_EQ(model.data(model.index(0, TamponModel::Code), Qt::DisplayRole).toString(), "V");
}

TEST(ComptaVisuFrm, CaptionsAndHeader)
{
    TempDir dir;
    ComptaVisuFrm viewer(dir.file("Sauvnet.ini"));
    viewer.setHeader("P00123", "DUPONT SARL", "15/03/2005 10:00");
    EXPECT_EQ(viewer.windowTitle(), "Visualisation du fichier Tampon.dat");
    // The trailing space in "&Fermer " is part of the expected caption.
    EXPECT_EQ(viewer.bouton(ComptaVisuFrm::Fermer)->text(), "&Fermer ");
    EXPECT_EQ(viewer.bouton(ComptaVisuFrm::Calculatrice)->text(), "Calculatrice");
    EXPECT_EQ(viewer.txt(0)->text(), "P00123");
    EXPECT_EQ(viewer.txt(1)->text(), "DUPONT SARL");
    EXPECT_EQ(viewer.txt(2)->text(), "15/03/2005 10:00");
}

} // namespace

} // namespace sauvnet
