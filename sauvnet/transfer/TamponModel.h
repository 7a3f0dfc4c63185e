#pragma once

#include "transfer/TamponFile.h"

#include <QAbstractTableModel>
#include <QLocale>

namespace sauvnet {

// The viewer's list: seven columns over a parsed Tampon.dat. Row texts are built when
// the view asks for them (one row kept), so any number of entries opens at once.
class TamponModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Label, Observations, Inflow, Outflow, Code, Account, ColumnCount };

    explicit TamponModel(QObject* parent = nullptr);

    void setTampon(TamponData data);
    void clear();
    const TamponData& tampon() const { return m_data; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QString cellText(const TamponEntry& entry, int column);
    static Qt::Alignment columnAlignment(int column);

private:
    const TamponEntry& entry(int row) const;

    TamponData m_data;
    QLocale m_locale;
    mutable int m_cachedRow = -1;
    mutable TamponEntry m_cached;
};

} // namespace sauvnet
