#pragma once

#include "transfer/DossierList.h"

#include <QAbstractTableModel>

#include <functional>

namespace sauvnet {

// The rows of the dossier list, replaced in one go. Column 0 carries the state image (drawn
// by the window that shows the list, the command line has none) and the row's tag (TagRole); SortRole gives each
// column's natural order (sizes by bytes, dates by time).
class DossierListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, RemoteTitle, LocalTitle, Size, Date, ColumnCount };
    enum Role { TagRole = Qt::UserRole, SortRole };

    using QAbstractTableModel::QAbstractTableModel;

    using StateImage = std::function<QVariant(LocalState)>;
    void setStateImage(StateImage image) { m_stateImage = std::move(image); }

    void setRows(const QList<DossierRow>& rows);
    const DossierRow& row(int index) const { return m_rows.at(index); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant display(const DossierRow& row, int column) const;
    QVariant sortKey(const DossierRow& row, int column) const;

    QList<DossierRow> m_rows;
    StateImage m_stateImage;
};

} // namespace sauvnet
