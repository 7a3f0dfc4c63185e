/*
 * Renders an item model as console text, either as tab-separated rows for scripts or as a padded
 * table with a header. Both forms read cells through cell, so every text passes through
 * PrintableText first. AlignedTable collects all lines before it writes any, because each column's
 * width depends on its widest cell, header included.
 */
#include "cli/TableText.h"

#include "core/TextRules.h"

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>

namespace sauvnet {

namespace {

// Whatever the model, a cell never breaks its line or its tab-separated row.
QString cell(const QAbstractItemModel& model, int row, int column)
{
    return PrintableText(model.data(model.index(row, column), Qt::DisplayRole).toString());
}

// Row by row: a model may build a row's texts once for all its cells.
QStringList rowCells(const QAbstractItemModel& model, int row)
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells.append(cell(model, row, column));
    return cells;
}

bool alignedRight(const QAbstractItemModel& model, int column)
{
    const QVariant alignment = model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
    // Only the header's alignment counts; a column without one is left-aligned.
    return alignment.isValid() && (alignment.value<Qt::Alignment>() & Qt::AlignRight);
}

// Example: widths 5 and 3, a right-aligned first column and cells "12" and "ab" give "   12  ab".
// The trailing blank of the short last cell is cut.
QString paddedLine(const QStringList& cells, const QList<int>& widths, const QList<bool>& right)
{
    QStringList padded;
    for (qsizetype c = 0; c < cells.size(); ++c)
        padded.append(right[c] ? cells[c].rightJustified(widths[c]) : cells[c].leftJustified(widths[c]));
    QString line = padded.join(QStringLiteral("  "));
    while (line.endsWith(u' '))
        line.chop(1);
    return line + u'\n';
}

} // namespace

QString TabSeparatedRows(const QAbstractItemModel& model)
{
    QString text;
    text.reserve(qsizetype(model.rowCount()) * 64); // about one row of the lists
    const int columns = model.columnCount();
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < columns; ++column) {
            text += cell(model, row, column);
            // The last column ends the line and the others end with a tab. A model with no column
            // gives no text at all, whatever its row count.
            text += column + 1 < columns ? u'\t' : u'\n';
        }
    return text;
}

QString AlignedTable(const QAbstractItemModel& model)
{
    const int columns = model.columnCount();
    QList<QStringList> lines;
    lines.reserve(model.rowCount() + 1);
    QStringList header;
    QList<bool> right;
    for (int column = 0; column < columns; ++column) {
        header.append(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        right.append(alignedRight(model, column));
    }
    lines.append(header);
    for (int row = 0; row < model.rowCount(); ++row)
        lines.append(rowCells(model, row));
    // Every line has one cell per column, so every cell fits within its column's width; justifying
    // a cell therefore never cuts it.
    QList<int> widths(columns, 0);
    for (const QStringList& cells : lines)
        for (int column = 0; column < columns; ++column)
            widths[column] = qMax(widths[column], int(cells[column].size()));
    QString text;
    for (const QStringList& cells : lines)
        text += paddedLine(cells, widths, right);
    return text;
}

} // namespace sauvnet
