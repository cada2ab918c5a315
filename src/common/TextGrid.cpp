/*
 * The grid keeps all cells in one row-major list, with a hidden flag and an editor per column. The
 * free functions build row insert, delete, copy and paste and Enter navigation on its accessors.
 * Copy, paste and the used-row test go through visibleDataColumns, so they see only what the user
 * sees. Insert and delete go through copyRow and clearRow, which move every real column from 1.
 * These row operations never write column 0; only numberRows fills it.
 */
#include "TextGrid.h"

#include "TextRules.h"

#include <algorithm>

namespace rv318 {

// Both counts are raised to at least 1, so the lists are never empty and editors_[0] below exists.
TextGrid::TextGrid(int rowCount, int realColumns)
    : rows_(std::max(rowCount, 1)),
      cols_(std::max(realColumns, 1)),
      cells_(qsizetype(rows_) * cols_),
      hidden_(cols_, false),
      editors_(cols_, CellEditor::Text)
{
    editors_[0] = CellEditor::RowNumber;
}

int TextGrid::hiddenCount() const
{
    return int(std::count(hidden_.cbegin(), hidden_.cend(), true));
}

bool TextGrid::isHidden(int col) const
{
    // value() with a default makes any out-of-range column read as shown.
    return hidden_.value(col, false);
}

void TextGrid::setHidden(int col, bool hidden)
{
    // Column 0, the row number, is always shown.
    if (col > 0 && col < cols_)
        hidden_[col] = hidden;
}

CellEditor TextGrid::editor(int col) const
{
    return editors_.value(col, CellEditor::Text);
}

void TextGrid::setEditor(int col, CellEditor editor)
{
    if (col >= 0 && col < cols_)
        editors_[col] = editor;
}

const QString &TextGrid::cell(int row, int col) const
{
    // A function-local static gives a stable reference to return for indexes outside the grid.
    static const QString none;
    return contains(row, col) ? cells_[index(row, col)] : none;
}

void TextGrid::setCell(int row, int col, const QString &text)
{
    if (contains(row, col))
        cells_[index(row, col)] = text;
}

void TextGrid::clearRow(int row)
{
    if (row < 0 || row >= rows_)
        return;
    // Starting at column 1 keeps the row number in column 0 in place.
    for (int c = 1; c < cols_; ++c)
        cells_[index(row, c)].clear();
}

void TextGrid::copyRow(int from, int to)
{
    if (from < 0 || from >= rows_ || to < 0 || to >= rows_ || from == to)
        return;
    for (int c = 1; c < cols_; ++c)
        cells_[index(to, c)] = cells_[index(from, c)];
}

void TextGrid::numberRows()
{
    for (int r = 1; r < rows_; ++r)
        cells_[index(r, 0)] = QString::number(r);
}

QList<int> TextGrid::visibleDataColumns() const
{
    QList<int> cols;
    for (int c = 1; c < cols_; ++c)
        if (!hidden_[c])
            cols << c;
    return cols;
}

bool TextGrid::rowHasText(int row) const
{
    for (const int c : visibleDataColumns()) {
        // Skipped so that a check-box value alone never makes a row count as used.
        if (editor(c) == CellEditor::CheckBox)
            continue;
        if (!TrimView(cell(row, c)).isEmpty())
            return true;
    }
    return false;
}

void Grid_Insert_Row(int row, TextGrid &grid)
{
    if (row < 1 || row >= grid.rowCount())
        return;
    // Works bottom-up so each row is copied before it is overwritten. With rowCount 5 and row 2,
    // row 3 goes to 4, then row 2 to 3, then row 2 is cleared; the old row 4 is gone.
    for (int i = grid.rowCount() - 2; i >= row; --i)
        grid.copyRow(i, i + 1);
    grid.clearRow(row);
}

void Grid_Delete_Row(int row, TextGrid &grid)
{
    if (row < 1 || row >= grid.rowCount())
        return;
    // Works top-down for the same reason. With rowCount 5 and row 2, row 3 goes to 2, then row 4
    // to 3, then row 4 is cleared.
    for (int i = row; i <= grid.rowCount() - 2; ++i)
        grid.copyRow(i + 1, i);
    grid.clearRow(grid.rowCount() - 1);
}

void GridCopyFlags::setCopied(int grid)
{
    // A grid index outside the list clears every flag.
    for (qsizetype i = 0; i < flags_.size(); ++i)
        flags_[i] = i == grid;
}

void Grid_Copy_Row(const TextGrid &grid, int row, Grid_Clipboard &clipboard)
{
    clipboard.cells.clear();
    for (const int c : grid.visibleDataColumns())
        clipboard.cells << grid.cell(row, c);
}

GridPaste Grid_Paste_Row(TextGrid &grid, int row, bool copied, const Grid_Clipboard &clipboard,
                         const std::function<bool(int)> &askOverwrite)
{
    if (!copied)
        return {GridPaste::NotCopied, Msg_Paste_Not_Copied};
    // The +1 is column 0, which colCount() counts and the clipboard does not. A row copied from a
    // grid with a different number of visible columns fails here.
    if (grid.colCount() != clipboard.cells.size() + 1)
        return {GridPaste::WrongShape, Msg_Paste_Wrong_Shape};
    // Checked before asking, so an out-of-range row never prompts the user.
    if (row < 1 || row >= grid.rowCount())
        return {GridPaste::Declined, -1};
    if (grid.rowHasText(row) && !(askOverwrite && askOverwrite(Msg_Paste_Overwrite)))
        return {GridPaste::Declined, -1};
    const QList<int> cols = grid.visibleDataColumns();
    for (qsizetype i = 0; i < cols.size(); ++i)
        grid.setCell(row, cols.at(i), clipboard.cells.at(i));
    return {};
}

namespace {

int firstVisibleDataColumn(const TextGrid &grid)
{
    for (int c = 1; c < grid.realColumnCount(); ++c)
        if (!grid.isHidden(c))
            return c;
    // 0 means no data column is visible, and nextCellOnEnter then leaves the cell where it is.
    return 0;
}

} // namespace

GridCell nextCellOnEnter(const TextGrid &grid, GridCell current)
{
    if (current.row <= 0 || current.col <= 0)
        return current;
    for (int c = current.col + 1; c < grid.realColumnCount(); ++c)
        if (!grid.isHidden(c))
            return {current.row, c};
    const int first = firstVisibleDataColumn(grid);
    if (first == 0)
        return current;
    // Wrapping: with rowCount 4, Enter on the last visible column of row 3 goes to the first
    // visible column of row 1.
    const int next = current.row >= grid.rowCount() - 1 ? 1 : current.row + 1;
    return {next, first};
}

bool Grid_Enter_Next_Cell(const TextGrid &grid, bool Opt_Enter_Next_Cell, int &key, GridCell &current)
{
    if (!Opt_Enter_Next_Cell || key != 13)
        return false;
    current = nextCellOnEnter(grid, current);
    key = 0;
    return true;
}

bool Grid_Auto_Size_Col(bool Opt_Auto_Size_Cols, int row, int col)
{
    return Opt_Auto_Size_Cols && row == 0 && col >= 0;
}

} // namespace rv318
