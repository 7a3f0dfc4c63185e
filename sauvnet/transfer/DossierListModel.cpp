/*
 * Presents a list of DossierRow values as a flat Qt table. setRows swaps the whole list inside a
 * model reset. data answers each cell by role: printable text for display, a native value for
 * sorting, and the state's integer for TagRole. In the Number column only, it also gives an image
 * from the optional setStateImage callback. Headers and alignments follow the same column order as
 * the Column enum.
 */
#include "transfer/DossierListModel.h"

#include "core/TextRules.h"
#include "store/RemoteLayout.h"
#include "store/RemoteTimes.h"

namespace sauvnet {

namespace {

// One header per Column value, in enum order; headerData indexes it by section only after checking
// 0 <= section < ColumnCount.
const char* const kHeaders[] = {"N° Dossier", "Intitulé du dossier sur Internet", "Intitulé du dossier local",
                                "Taille du dossier", "Date du dossier"};

QVariant alignment(int column)
{
    // Only Size is right-aligned, so figures line up; cells and headers share this choice through
    // data and headerData.
    const Qt::Alignment horizontal = column == DossierListModel::Size ? Qt::AlignRight : Qt::AlignLeft;
    return QVariant::fromValue(horizontal | Qt::AlignVCenter);
}

} // namespace

void DossierListModel::setRows(const QList<DossierRow>& rows)
{
    // A full reset rather than row insertions: attached views re-read the row count and every
    // cell.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int DossierListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DossierListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DossierListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DossierRow& r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return display(r, index.column());
    case Qt::TextAlignmentRole: return alignment(index.column());
    // With no callback set, no cell gets an image.
    case Qt::DecorationRole: return index.column() == Number && m_stateImage ? m_stateImage(r.state) : QVariant();
    case TagRole: return static_cast<int>(r.state);
    case SortRole: return sortKey(r, index.column());
    default: return {};
    }
}

QVariant DossierListModel::display(const DossierRow& row, int column) const
{
    switch (column) {
    case Number: return PrintableText(row.number);
    case RemoteTitle: return PrintableText(row.remoteTitle);
    case LocalTitle: return PrintableText(row.localTitle);
    case Size: return RemoteSizeKoText(row.size);
    case Date: return row.lastWrite.isValid() ? FormatRemoteDate(row.lastWrite) : QString();
    default: return {};
    }
}

QVariant DossierListModel::sortKey(const DossierRow& row, int column) const
{
    switch (column) {
    // Size and Date sort by raw value, so 9 Ko comes before 10 Ko, an order that text comparison
    // would reverse; the other columns sort by their displayed text.
    case Size: return row.size;
    case Date: return row.lastWrite;
    default: return display(row, column);
    }
}

QVariant DossierListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kHeaders[section]);
    if (role == Qt::TextAlignmentRole)
        return alignment(section);
    return {};
}

} // namespace sauvnet
