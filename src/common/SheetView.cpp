/*
 * Maps what a table view over a TextGridModel displays onto grid rows and columns for copy and
 * paste. shownColumns gives the visible data columns in the header's visual order, and
 * shownHeaders and selectedBlock both build on that list. selectedBlock turns the selection
 * model's ranges into 1-based grid rows and shown columns. selectRowsByRowNumber hooks the view's
 * press signal so that a press on the row-number column selects that row, and selectBlock selects
 * a rectangle of grid rows and columns and scrolls to it.
 */
#include "SheetView.h"

#include "TextGridModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace rv318 {

namespace {

// Null when the view's model is not a TextGridModel, and shownColumns then returns an empty list.
const TextGrid *gridOf(const QTableView *view)
{
    auto *model = qobject_cast<TextGridModel *>(view->model());
    return model ? &model->grid() : nullptr;
}

} // namespace

QList<int> shownColumns(const QTableView *view)
{
    QList<int> columns;
    const TextGrid *grid = gridOf(view);
    if (!grid)
        return columns;
    const QHeaderView *header = view->horizontalHeader();
    // Only real columns are considered, and the row-number column is left out even when it is
    // visible.
    for (int c = 0; c < grid->realColumnCount(); ++c)
        if (grid->editor(c) != CellEditor::RowNumber && !view->isColumnHidden(c))
            columns << c;
    // Sorted by visual index, so logical columns 1, 2, 3 shown on screen as 3, 1, 2 give [3, 1,
    // 2].
    std::sort(columns.begin(), columns.end(),
              [header](int a, int b) { return header->visualIndex(a) < header->visualIndex(b); });
    return columns;
}

QStringList shownHeaders(const QTableView *view, const QList<int> &columns)
{
    QStringList texts;
    for (const int c : columns)
        texts << view->model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

SheetBlock selectedBlock(const QTableView *view)
{
    SheetBlock block;
    const QList<int> shown = shownColumns(view);
    const int rowCount = view->model()->rowCount();
    const int colCount = view->model()->columnCount();
    // One flag per model row and column, so overlapping or disjoint selection ranges merge into
    // one set.
    QList<bool> rows(rowCount, false);
    QList<bool> cols(colCount, false);
    bool any = false;
    for (const QItemSelectionRange &range : view->selectionModel()->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows[r] = true;
        for (int c = range.left(); c <= range.right(); ++c)
            cols[c] = true;
        any = true;
    }
    // With no selection, the current cell alone stands in for it; with no current cell either, the
    // block stays empty.
    if (!any) {
        const QModelIndex current = view->currentIndex();
        if (!current.isValid())
            return block;
        rows[current.row()] = true;
        cols[current.column()] = true;
    }
    for (int r = 0; r < rowCount; ++r)
        if (rows[r])
            block.rows << r + 1;
    // The row-number column selected, or every shown column: whole rows.
    bool rowNumber = false;
    // A visible selected column that shownColumns left out, such as the row-number column or one
    // past the real columns, counts as a whole-row selection.
    for (int c = 0; c < colCount; ++c)
        if (cols[c] && !view->isColumnHidden(c) && !shown.contains(c))
            rowNumber = true;
    // When no columns are shown, all_of is true but the column list stays empty, so the block is
    // still empty.
    block.wholeRows = rowNumber || std::all_of(shown.cbegin(), shown.cend(), [&cols](int c) { return cols[c]; });
    for (const int c : shown)
        if (block.wholeRows || cols[c])
            block.columns << c;
    return block;
}

void selectRowsByRowNumber(QTableView *view)
{
    // The model is looked up at each press, so a model set after this call is used. The view as
    // context ends the connection with the view.
    QObject::connect(view, &QTableView::pressed, view, [view](const QModelIndex &index) {
        auto *model = qobject_cast<TextGridModel *>(view->model());
        if (model && model->grid().editor(index.column()) == CellEditor::RowNumber)
            view->selectRow(index.row());
    });
}

void selectBlock(QTableView *view, int firstRow, int lastRow, const QList<int> &columns)
{
    auto *model = qobject_cast<TextGridModel *>(view->model());
    if (!model || columns.isEmpty() || firstRow < 1 || lastRow < firstRow)
        return;
    const QModelIndex topLeft = model->indexOf(firstRow, columns.first());
    // NoUpdate moves the current index without touching the selection, which the select call below
    // then replaces.
    view->selectionModel()->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
    QItemSelection selection;
    // One range per column, so non-adjacent shown columns select only those columns and not the
    // ones between them.
    for (const int c : columns)
        selection.select(model->indexOf(firstRow, c), model->indexOf(lastRow, c));
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(topLeft);
}

} // namespace rv318
