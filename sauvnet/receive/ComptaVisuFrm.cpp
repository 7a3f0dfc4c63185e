/*
 * The Tampon.dat viewer dialog. The constructor builds the header frame, the entry list, the
 * totals frame, the two buttons and the status bar, none of them in a layout. applyLayout places
 * them by hand from ComputeViewerLayout whenever the dialog is resized. The caller fills the
 * dialog with setHeader and showEntries. The window's placement is restored from the ini file when
 * the dialog is built and saved in done, before it closes. The dialog stays topmost while open.
 */
#include "receive/ComptaVisuFrm.h"

#include "receive/AmountBox.h"
#include "receive/Calculator.h"
#include "receive/CalculatorIcon.h"
#include "receive/FormPlacement.h"
#include "receive/ReceiveIcons.h"
#include "receive/ViewerLayout.h"
#include "transfer/ReceptionSettings.h"
#include "transfer/TamponModel.h"
#include "widgets/FormParts.h"
#include "widgets/Topmost.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

namespace sauvnet {

namespace {
// Background of the balance box when the balance is negative.
const QColor kNegativeBalance(255, 128, 128);
// One pixel width per TamponModel column; the array is sized by ColumnCount so the two stay
// matched.
constexpr int kColumnWidths[TamponModel::ColumnCount] = {78, 205, 205, 96, 96, 26, 62};
} // namespace

ComptaVisuFrm::ComptaVisuFrm(QString iniPath, QWidget* owner) : QDialog(owner), m_iniPath(std::move(iniPath))
{
    setObjectName(QStringLiteral("ComptaVisuFrm"));
    setWindowTitle(QStringLiteral("Visualisation du fichier Tampon.dat"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setSizeGripEnabled(false);

    // Every widget applyLayout places is created before the size is set or the placement restored,
    // since applyLayout dereferences all of them.
    m_cadre[0] = buildHeaderFrame();
    buildList();
    m_cadre[1] = buildTotalsFrame();
    m_bouton[Fermer] =
        MakeButton(this, QStringLiteral("Bouton0"), QStringLiteral("&Fermer "), QStyle::SP_DialogCloseButton);
    m_bouton[Calculatrice] = buildCalculatorButton();
    connect(m_bouton[Fermer], &QPushButton::clicked, this, &QDialog::accept);
    m_statBar = new QStatusBar(this);
    m_statBar->setObjectName(QStringLiteral("StatBar"));
    m_statBar->setSizeGripEnabled(false);

    // Minimum and starting sizes come from the form's twips converted to client pixels.
    setMinimumSize(ClientFromFormTwips(kViewerMinimumTwips));
    resize(ClientFromFormTwips(kViewerDesignTwips));
    // A stored placement, if any, replaces the starting size just set.
    FormPlacement(m_iniPath, kTamponSection, this, PlacementMode::Restore);
    SetTopmost(this, true);
}

QAbstractButton* ComptaVisuFrm::buildCalculatorButton()
{
    // Picture over caption, as it is taller than "&Fermer" and narrow enough to leave
    // the totals their room at the smallest width.
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("Bouton1"));
    b->setText(QStringLiteral("Calculatrice"));
    b->setIcon(CalculatorIcon());
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(b, &QToolButton::clicked, this, [this] {
        // The calculator is another program's window: the viewer leaves the topmost band
        // and goes under, so that the calculator, started now or earlier, is in front.
        SetTopmost(this, false);
        // Leaving topmost alone is not enough: lower() also puts the viewer under windows already
        // open.
        lower();
        // The title and program matter only on Windows; elsewhere the desktop calculator list is
        // used.
        ShowCalculator(QStringLiteral("Calculatrice"), QStringLiteral("Calc.exe"));
    });
    return b;
}

QGroupBox* ComptaVisuFrm::buildHeaderFrame()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Cadre0"));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setVerticalSpacing(3);
    const QString labels[3] = {QStringLiteral("N° du dossier :"), QStringLiteral("Intitulé du dossier :"),
                               QStringLiteral("Date du fichier :")};
    const int widths[3] = {90, 330, 240}; // the date box holds a long date and its time
    for (int i = 0; i < 3; ++i) {
        QLabel* label = MakeLabel(frame, QStringLiteral("Lbl%1").arg(i), labels[i]);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_txt[i] = MakeDisplayBox(frame, QStringLiteral("Txt%1").arg(i));
        m_txt[i]->setFixedWidth(widths[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(m_txt[i], i, 1, Qt::AlignLeft);
    }
    // An empty third column takes the spare width, so the fixed-width boxes stay packed to the
    // left.
    grid->setColumnStretch(2, 1);

    // A child of the frame but not in its grid: applyLayout gives it its geometry.
    m_img = new QLabel(frame);
    m_img->setObjectName(QStringLiteral("Img"));
    m_img->setAlignment(Qt::AlignCenter);
    m_img->setPixmap(style()->standardIcon(kViewIcon).pixmap(40, 40));
    return frame;
}

void ComptaVisuFrm::buildList()
{
    m_model = new TamponModel(this);
    m_lView = new QTableView(this);
    m_lView->setObjectName(QStringLiteral("LView"));
    m_lView->setModel(m_model);
    m_lView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lView->setShowGrid(false);
    m_lView->setAlternatingRowColors(true);
    m_lView->setWordWrap(false);
    m_lView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Fixed row heights and column widths: the view never measures the rows' texts, so
    // tens of thousands of entries open and scroll at once.
    QHeaderView* rows = m_lView->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font height plus 4 pixels, fixed for every row.
    rows->setDefaultSectionSize(m_lView->fontMetrics().height() + 4);
    QHeaderView* columns = m_lView->horizontalHeader();
    columns->setHighlightSections(false);
    // The last column stretches to fill whatever width the fixed columns leave.
    columns->setStretchLastSection(true);
    for (int c = 0; c < TamponModel::ColumnCount; ++c)
        columns->resizeSection(c, kColumnWidths[c]);
}

QGroupBox* ComptaVisuFrm::buildTotalsFrame()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Cadre1"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    const QString labels[3] = {QStringLiteral("Total Entrées :"), QStringLiteral("Total Sorties :"),
                               QStringLiteral("Solde :")};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            row->addSpacing(4);
        row->addWidget(MakeLabel(frame, QStringLiteral("Lbl%1").arg(i + 3), labels[i]));
        // Stretch 1 for each box, so the three totals share the row's width evenly, none narrower
        // than 60 pixels.
        m_somTxt[i] = new AmountBox(frame);
        m_somTxt[i]->setObjectName(QStringLiteral("SomTxt%1").arg(i));
        m_somTxt[i]->setMinimumWidth(60);
        row->addWidget(m_somTxt[i], 1);
    }
    // The balance box's palette is kept before any colouring, so showBalance can go back to it.
    m_designPalette = m_somTxt[2]->palette();
    return frame;
}

void ComptaVisuFrm::applyLayout()
{
    // Client size to form twips, the layout in twips, then back to pixel rectangles.
    const ViewerLayout layout = ComputeViewerLayout(FormTwipsFromClient(size()));
    const ViewerRects r = ViewerRectsInPixels(layout);
    m_cadre[0]->setGeometry(r.cadre0);
    m_img->setGeometry(r.img);
    m_lView->setGeometry(r.list);
    m_cadre[1]->setGeometry(r.cadre1);
    m_bouton[Fermer]->setGeometry(r.fermer);
    m_bouton[Calculatrice]->setGeometry(r.calc);
    // The status bar is not part of the computed layout; it takes its preferred height along the
    // bottom edge.
    const int statusHeight = m_statBar->sizeHint().height();
    m_statBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
}

void ComptaVisuFrm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // No layout while minimised; the resize on restore places everything again.
    if (!isMinimized())
        applyLayout();
}

void ComptaVisuFrm::setHeader(const QString& dossierNum, const QString& dossierTitle, const QString& fileDate)
{
    m_txt[0]->setText(dossierNum);
    m_txt[1]->setText(dossierTitle);
    m_txt[2]->setText(fileDate);
    for (QLineEdit* box : m_txt)
        box->setCursorPosition(0); // a text too long for its box shows its beginning
}

void ComptaVisuFrm::showEntries(TamponData data)
{
    // Totals and count are read before data is moved into the model, because afterwards data is a
    // moved-from object.
    const TamponTotals totals = data.totals;
    const qsizetype count = data.count;
    m_model->setTampon(std::move(data));
    setStatus(QString::number(count) + QStringLiteral(" écritures dans le fichier Tampon.dat"));
    const double values[3] = {totals.inflows, totals.outflows, totals.balance()};
    for (int i = 0; i < 3; ++i)
        m_somTxt[i]->setAmount(FormatAmount(values[i]));
    showBalance(totals.balance());
}

void ComptaVisuFrm::showBalance(double balance)
{
    // Each call starts from the design palette, so a balance that is no longer negative loses its
    // red and its tip.
    QPalette palette = m_designPalette;
    QString tip;
    if (IsNegativeAmount(balance)) {
        palette.setColor(QPalette::Base, kNegativeBalance);
        tip = QStringLiteral("Le solde est négatif");
    }
    m_somTxt[2]->setPalette(palette);
    m_somTxt[2]->setToolTip(tip);
}

void ComptaVisuFrm::setStatus(const QString& text)
{
    m_statBar->showMessage(text);
}

void ComptaVisuFrm::done(int result)
{
    // Placement is saved before QDialog::done hides the window, while its state and size still
    // reflect what the user saw.
    FormPlacement(m_iniPath, kTamponSection, this, PlacementMode::Save);
    QDialog::done(result);
    // Topmost is dropped once the dialog has closed.
    SetTopmost(this, false);
}

} // namespace sauvnet
