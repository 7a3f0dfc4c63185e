/*
 * Lists the Tampon files on the server by reusing RemoteListDialog. It supplies a model that
 * renames the size and date headers and shows each file's time beside its date, shifted by the
 * station's UTC offset. readList connects and fills the list through ConnectAndList. take hands
 * the chosen row to ChooseTampon with the dialog's title.
 */
#include "receive/ListeTpFrm.h"

#include "core/RunState.h"
#include "core/TextRules.h"
#include "store/RemoteTimes.h"
#include "transfer/DossierListModel.h"
#include "transfer/TamponList.h"

#include <QTreeView>

namespace sauvnet {

namespace {

const QString kCaption = QStringLiteral("Liste des Fichiers Tampon sur Internet");

// The dossier list's rows under the Tampon list's headers, with the time of the archive
// beside its date, moved into the station's time zone.
class TamponListModel : public DossierListModel {
public:
    // Hours become seconds in 64 bits. The offset is fixed when the model is built, so later
    // changes to the state are not seen.
    TamponListModel(int utcOffsetHours) : m_offsetSeconds(qint64(utcOffsetHours) * 3600) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Other roles, other columns and invalid or out-of-range rows fall back to the dossier
        // list's own text.
        if (role != Qt::DisplayRole || index.column() != Date || !index.isValid() || index.row() >= rowCount())
            return DossierListModel::data(index, role);
        const QDateTime lastWrite = row(index.row()).lastWrite;
        // A file with no known time shows an empty date cell.
        if (!lastWrite.isValid())
            return QString();
        // A fixed shift from UTC, not a zone rule, so there is no daylight change: 10:00 UTC with
        // an offset of 2 shows 12:00.
        const QDateTime shown = lastWrite.toUTC().addSecs(m_offsetSeconds);
        return FormatRemoteDate(shown) + QLatin1Char(' ') + UserLocale().toString(shown.time(), QLocale::ShortFormat);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == Size)
            return QStringLiteral("Taille du fichier");
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == Date)
            return QStringLiteral("Date du fichier");
        return DossierListModel::headerData(section, orientation, role);
    }

private:
    qint64 m_offsetSeconds;
};

} // namespace

// The base dialog receives the model at construction.
ListeTpFrm::ListeTpFrm(RunState& state, Prompter& prompter, Connectivity& net, std::function<void()> showChoice,
                       QWidget* parent)
    : RemoteListDialog(state, prompter, net, new TamponListModel(state.UtcOffsetHours), std::move(showChoice), parent)
{
    setObjectName(QStringLiteral("ListeTpFrm"));
    setWindowTitle(kCaption);
    // Room for the time beside the date.
    const int widths[DossierListModel::ColumnCount] = {100, 210, 210, 110, 140};
    for (int c = 0; c < DossierListModel::ColumnCount; ++c)
        listFich()->setColumnWidth(c, widths[c]);
}

QString ListeTpFrm::activatedCaption() const
{
    // The caption names the destination held in the run state.
    return kCaption + QStringLiteral(" - ") + state().AgaDest;
}

void ListeTpFrm::readList(const WorkflowPorts& ports, const ShowRows& show)
{
    // Every port is passed through unchanged; the rows reach the dialog through show.
    ConnectAndList(ports.state, ports.view, ports.prompter, ports.net, show, ports.timeouts);
}

bool ListeTpFrm::take(const DossierRow* row)
{
    // The dialog's title goes along with the chosen row and the run state.
    return ChooseTampon(row, state(), prompter(), windowTitle());
}

} // namespace sauvnet
