/*
 * Builds the remote list window and drives its single reading. The first show queues
 * Form_Activate, which runs the subclass's readList on a worker through RunOnWorker, with this
 * window as the view port, and then enables both buttons. Rows reach the model on the window's
 * thread and are shown through a sorting proxy, so a selection is mapped back to the model's row
 * before take gets it. "&OK" runs take, then the chosen callback, then closes the window. reject
 * is refused while the list is being read.
 */
#include "widgets/RemoteListDialog.h"

#include "transfer/DossierListModel.h"
#include "widgets/FormParts.h"
#include "widgets/LocalStateIcons.h"
#include "widgets/Topmost.h"
#include "widgets/WorkerRun.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace sauvnet {

namespace {
// yield processes events at most once per this many milliseconds; calls in between return at once.
constexpr int kYieldEveryMs = 20;
// Pixel widths, one per model column in column order; the array's size ties it to ColumnCount.
constexpr int kColumnWidths[DossierListModel::ColumnCount] = {100, 230, 230, 110, 90};
} // namespace

RemoteListDialog::RemoteListDialog(RunState& state, Prompter& prompter, Connectivity& net, DossierListModel* model,
                                   std::function<void()> chosen, QWidget* parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_net(net), m_chosen(std::move(chosen)), m_model(model)
{
    // With the window as its parent, the model is deleted along with the window.
    m_model->setParent(this);
    // The model gets its images through this callback instead of calling the widget icons itself.
    m_model->setStateImage([](LocalState state) { return QVariant(LocalStateIcon(state)); });
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    buildControls();
    // Starts the timer that yield measures against, so a yield within 20 ms of construction does
    // nothing.
    m_sinceYield.start();
}

RemoteListDialog::~RemoteListDialog()
{
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

void RemoteListDialog::buildControls()
{
    // The view sorts through the proxy on SortRole while the model keeps its rows as given; the
    // view's indices must be mapped back to the source, as selectedRow does.
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(DossierListModel::SortRole);
    m_sorted->setSortLocaleAware(true);

    m_listFich = new QTreeView(this);
    m_listFich->setObjectName(QStringLiteral("ListFich"));
    m_listFich->setRootIsDecorated(false);
    m_listFich->setUniformRowHeights(true);
    m_listFich->setAllColumnsShowFocus(true);
    m_listFich->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listFich->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listFich->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listFich->setIconSize(QSize(16, 16));
    m_listFich->setModel(m_sorted);
    // No sort indicator at first: the rows keep the server's order until a header is clicked.
    m_listFich->header()->setSortIndicator(-1, Qt::AscendingOrder);
    m_listFich->setSortingEnabled(true);
    // A clearable indicator lets the user go back to no sort, and so to the model's own order.
    m_listFich->header()->setSortIndicatorClearable(true);
    for (int c = 0; c < DossierListModel::ColumnCount; ++c)
        m_listFich->setColumnWidth(c, kColumnWidths[c]);
    // A double-click takes the same path as the button and is ignored while the button is
    // disabled, that is, before the list is read.
    connect(m_listFich, &QTreeView::doubleClicked, this, [this] {
        if (m_bouton[Ok]->isEnabled())
            Bouton_Click(Ok);
    });

    m_bouton[Ok] = MakeButton(this, QStringLiteral("Bouton0"), QStringLiteral("&OK   "), QStyle::SP_DialogOkButton);
    m_bouton[Annuler] =
        MakeButton(this, QStringLiteral("Bouton1"), QStringLiteral("&Annuler"), QStyle::SP_DialogCancelButton);
    // Both buttons start disabled; Form_Activate enables them once the reading ends.
    for (int i : {int(Ok), int(Annuler)}) {
        m_bouton[i]->setEnabled(false);
        m_bouton[i]->setMinimumWidth(110);
        connect(m_bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }

    m_statBar = new QStatusBar(this);
    m_statBar->setObjectName(QStringLiteral("StatBar"));
    m_statBar->setSizeGripEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_bouton[Ok]);
    buttons->addWidget(m_bouton[Annuler]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(m_listFich);
    layout->addLayout(buttons);
    layout->addWidget(m_statBar);
    resize(800, 420);
}

void RemoteListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Queued, so the reading starts from the event loop after the show has completed; m_activated
    // makes later shows do nothing.
    if (!m_activated)
        QMetaObject::invokeMethod(this, &RemoteListDialog::Form_Activate, Qt::QueuedConnection);
}

void RemoteListDialog::Form_Activate()
{
    // Guards against a second queued call when the window is shown again before the first call has
    // run.
    if (m_activated)
        return;
    m_activated = true;
    setWindowTitle(activatedCaption());
    // Lets the new caption be drawn before the worker starts.
    QCoreApplication::processEvents();
    m_reading = true;
    // Called from the worker. OnWindowThread blocks the worker until the model holds the rows, so
    // the rows captured by reference stay valid. Clearing the selection leaves no row picked until
    // the user picks one.
    const ShowRows show = [this](const QList<DossierRow>& rows) {
        OnWindowThread([&] {
            m_model->setRows(rows);
            m_listFich->clearSelection();
        });
    };
    // RunOnWorker wraps this window so that status, busy and topmost calls from the worker land
    // here on the window's thread. It returns only when readList has ended, and the window's
    // events run meanwhile.
    RunOnWorker(WorkflowPorts{m_state, *this, m_prompter, m_net, m_clock, m_timeouts},
                [&](const WorkflowPorts& ports) { readList(ports, show); });
    m_reading = false;
    // The buttons are enabled whatever readList did, so the window can at least be cancelled.
    m_bouton[Ok]->setEnabled(true);
    m_bouton[Annuler]->setEnabled(true);
}

void RemoteListDialog::Bouton_Click(int index)
{
    // Any index other than Ok closes the window as a cancel.
    if (index != Ok) {
        reject();
        return;
    }
    // take gets nullptr when nothing is selected and says why itself; on false the window stays
    // open.
    if (!take(selectedRow()))
        return;
    // chosen runs before accept, while the run state already holds the taken row.
    if (m_chosen)
        m_chosen();
    accept();
}

const DossierRow* RemoteListDialog::selectedRow() const
{
    const QModelIndexList selected = m_listFich->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return nullptr;
    // The selected index belongs to the proxy; mapToSource turns it into the model's own row
    // number.
    return &m_model->row(m_sorted->mapToSource(selected.first()).row());
}

void RemoteListDialog::reject()
{
    // Closing while the list is read would leave the reading without its window.
    if (!m_reading)
        QDialog::reject();
}

void RemoteListDialog::done(int result)
{
    QDialog::done(result);
    // Whichever way the window closes, it leaves the topmost band it was given at construction.
    SetTopmost(this, false);
}

void RemoteListDialog::setStatus(const QString& text)
{
    m_statBar->showMessage(text);
}

void RemoteListDialog::setBusy(bool busy)
{
    // A repeated value is ignored, so the override cursor is set once and restored once; the
    // destructor restores it if it is still set.
    if (busy == m_waitCursor)
        return;
    m_waitCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void RemoteListDialog::setTopmost(bool onTop)
{
    SetTopmost(this, onTop);
}

void RemoteListDialog::yield()
{
    // Example: calls at 5, 12 and 25 ms after the last processing run the events only at 25 ms,
    // which restarts the count.
    if (m_sinceYield.elapsed() < kYieldEveryMs)
        return;
    m_sinceYield.restart();
    QCoreApplication::processEvents();
}

} // namespace sauvnet
