/*
 * Serves a parsed Tampon.dat to a table view, building each row's texts on demand through
 * TamponEntryAt. One converted row is cached in mutable members, so the cells of the same row are
 * converted only once between row changes. setTampon replaces the data and drops the cache inside
 * a model reset.
 */
#include "transfer/TamponModel.h"

#include "core/TextRules.h"

#include <limits>

namespace sauvnet {

TamponModel::TamponModel(QObject* parent) : QAbstractTableModel(parent), m_locale(UserLocale()) {}

void TamponModel::setTampon(TamponData data)
{
    beginResetModel();
    m_data = std::move(data);
    // The cache is cleared before endResetModel, so a view never reads a row of the previous file
    // from it.
    m_cachedRow = -1;
    endResetModel();
}

void TamponModel::clear()
{
    setTampon({});
}

int TamponModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // count is not limited to int, so a larger count is clipped to the most rows the model can
    // report.
    return static_cast<int>(std::min<qsizetype>(m_data.count, std::numeric_limits<int>::max()));
}

int TamponModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const TamponEntry& TamponModel::entry(int row) const
{
    // The returned reference stays valid only until entry is asked for a different row.
    if (row != m_cachedRow) {
        m_cached = TamponEntryAt(m_data, row, m_locale);
        m_cachedRow = row;
    }
    return m_cached;
}

QString TamponModel::cellText(const TamponEntry& e, int column)
{
    switch (column) {
    case Date: return e.date;
    case Label: return e.label;
    case Observations: return e.observations;
    case Inflow: return e.inflow;
    case Outflow: return e.outflow;
    case Code: return e.code;
    case Account: return e.account;
    default: return {};
    }
}

Qt::Alignment TamponModel::columnAlignment(int column)
{
    switch (column) {
    case Inflow:
    case Outflow: return Qt::AlignRight | Qt::AlignVCenter;
    case Code: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QVariant TamponModel::data(const QModelIndex& index, int role) const
{
    // Rows past the clipped count are refused, so entry never reads beyond the records.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(entry(index.row()), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columnAlignment(index.column()));
    return {};
}

QVariant TamponModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only column headers are given; vertical headers return nothing.
    if (orientation != Qt::Horizontal)
        return {};
    static const QString titles[ColumnCount] = {
        QStringLiteral("Date"),    QStringLiteral("Libellé"), QStringLiteral("Observations"), QStringLiteral("Entrées"),
        QStringLiteral("Sorties"), QStringLiteral("V"),       QStringLiteral("Compte")};
    if (section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return titles[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columnAlignment(section));
    return {};
}

} // namespace sauvnet
