#pragma once
// What a table view over a TextGridModel shows, for copying and pasting its cells: the data
// columns in screen order, the headers over them, and the block of cells the user selected.

#include "common/TextGrid.h"

#include <QList>
#include <QStringList>

class QTableView;

namespace rv318 {

// The real columns the view shows after the row-number column, in screen order.
QList<int> shownColumns(const QTableView *view);
// The header texts over `columns`, as shown.
QStringList shownHeaders(const QTableView *view, const QList<int> &columns);

// The selected cells as grid rows and shown columns: the rows of the selection and the shown
// columns it spans, or the current cell alone when nothing is selected. `wholeRows` when every
// shown data column of those rows is selected (a click on the row number selects a row).
struct SheetBlock {
    QList<int> rows;
    QList<int> columns;
    bool wholeRows = false;
    bool empty() const { return rows.isEmpty() || columns.isEmpty(); }
};
SheetBlock selectedBlock(const QTableView *view);

// A press on the row-number column selects the whole row (with Shift, the rows from the last
// one so selected).
void selectRowsByRowNumber(QTableView *view);

// Selects the cells of rows first..last in `columns` and makes the first one current.
void selectBlock(QTableView *view, int firstRow, int lastRow, const QList<int> &columns);

} // namespace rv318
