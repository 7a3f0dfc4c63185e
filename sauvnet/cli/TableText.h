#pragma once

#include <QString>
class QAbstractItemModel;

namespace sauvnet {

// A model's display texts as console lines.

// One line per row, cells separated by tabulations, no header: for scripts.
QString TabSeparatedRows(const QAbstractItemModel& model);
// A header line, then the rows; columns padded to their widest cell, right-aligned where
// the model aligns them right; trailing blanks cut.
QString AlignedTable(const QAbstractItemModel& model);

} // namespace sauvnet
