/*
 * Records and replays the undo steps of GridHistory. Each record call builds a Step, and push()
 * cuts off any steps that could be redone before appending it. Cell steps replay by writing each
 * edit's before or after text. Row steps replay by shifting rows with copyRow and writing back the
 * one row that was pushed out or came in. undo and redo then return placeOf, the cell the window
 * should make current.
 */
#include "GridHistory.h"

namespace rv318 {

namespace {

// texts.value gives an empty text for an index past the end of the list, so a short list blanks
// the remaining columns.
void setRow(TextGrid &grid, int row, const QStringList &texts)
{
    for (int c = 1; c < grid.realColumnCount(); ++c)
        grid.setCell(row, c, texts.value(c - 1));
}

// Rows row+1 .. last move one up; the last row gets `last`.
void shiftUp(TextGrid &grid, int row, const QStringList &last)
{
    // With 5 rows and row 2, rows 3 and 4 are copied to rows 2 and 3, and then row 4 gets `last`.
    for (int i = row; i <= grid.rowCount() - 2; ++i)
        grid.copyRow(i + 1, i);
    setRow(grid, grid.rowCount() - 1, last);
}

// Rows row .. last-1 move one down (the last row's texts go); row `row` gets `texts`.
void shiftDown(TextGrid &grid, int row, const QStringList &texts)
{
    // The copy runs from the bottom up so that no row is overwritten before it is copied. With 5
    // rows and row 2, row 3 goes to 4, row 2 goes to 3, and then row 2 gets `texts`.
    for (int i = grid.rowCount() - 2; i >= row; --i)
        grid.copyRow(i, i + 1);
    setRow(grid, row, texts);
}

} // namespace

QStringList rowTexts(const TextGrid &grid, int row)
{
    QStringList texts;
    // Starts at real column 1, as setRow does, so row steps never store or restore column 0.
    for (int c = 1; c < grid.realColumnCount(); ++c)
        texts << grid.cell(row, c);
    return texts;
}

void GridHistory::push(Step step)
{
    // Drops the steps from m_done on, which are the ones that could have been redone.
    m_steps.resize(m_done);
    m_steps.append(std::move(step));
    m_done = m_steps.size();
}

void GridHistory::recordCell(int grid, int row, int col, const QString &before, const QString &after)
{
    // An edit that changes nothing makes no step, so it does not cut off the redo steps.
    if (before == after)
        return;
    Step step;
    step.edits.append({grid, row, col, before, after});
    push(std::move(step));
}

void GridHistory::diff(QList<Edit> &edits, int grid, const TextGrid &before, const TextGrid &after)
{
    // Walks the shape of `after` and reads `before` at the same places, so both grids must have
    // the same shape. Column 0 and hidden columns are included, in row order, which placeOf relies
    // on.
    for (int r = 0; r < after.rowCount(); ++r)
        for (int c = 0; c < after.realColumnCount(); ++c)
            if (before.cell(r, c) != after.cell(r, c))
                edits.append({grid, r, c, before.cell(r, c), after.cell(r, c)});
}

void GridHistory::recordChange(int grid, const TextGrid &before, const TextGrid &after)
{
    Step step;
    diff(step.edits, grid, before, after);
    if (!step.edits.isEmpty())
        push(std::move(step));
}

void GridHistory::recordChanges(const QList<QPair<int, TextGrid>> &befores, const Grids &grids)
{
    Step step;
    // The edits of every grid go into one Step, so a single undo reverts all of them together.
    for (const auto &[id, before] : befores)
        diff(step.edits, id, before, grids(id));
    if (!step.edits.isEmpty())
        push(std::move(step));
}

void GridHistory::recordInsert(int grid, const TextGrid &after, int row, const QStringList &lostRow)
{
    // A row below 1 or past the grid's last row records nothing.
    if (row < 1 || row >= after.rowCount())
        return;
    Step step;
    step.kind = Step::Insert;
    step.grid = grid;
    step.row = row;
    step.gone = lostRow;
    step.came = rowTexts(after, row);
    push(std::move(step));
}

void GridHistory::recordDelete(int grid, const TextGrid &after, int row, const QStringList &deletedRow)
{
    if (row < 1 || row >= after.rowCount())
        return;
    Step step;
    step.kind = Step::Delete;
    step.grid = grid;
    step.row = row;
    step.gone = deletedRow;
    // After a delete the row that came in is the new last row, read from the grid as it now
    // stands.
    step.came = rowTexts(after, after.rowCount() - 1);
    push(std::move(step));
}

GridHistory::Place GridHistory::undo(const Grids &grids)
{
    if (!canUndo())
        return {};
    // Decrementing first leaves m_done pointing at the step being undone, which becomes the first
    // step that can be redone.
    const Step &step = m_steps.at(--m_done);
    switch (step.kind) {
    case Step::Cells:
        for (const Edit &e : step.edits)
            grids(e.grid).setCell(e.row, e.col, e.before);
        break;
    case Step::Insert:
        // Undoing an insert lifts the rows below it back up and restores the last row that the
        // insert pushed out.
        shiftUp(grids(step.grid), step.row, step.gone);
        break;
    case Step::Delete:
        // Undoing a delete moves the rows from `row` down, which drops the last row (its texts are
        // kept in `came`), and writes the deleted row back.
        shiftDown(grids(step.grid), step.row, step.gone);
        break;
    }
    return placeOf(step, grids);
}

GridHistory::Place GridHistory::redo(const Grids &grids)
{
    if (!canRedo())
        return {};
    const Step &step = m_steps.at(m_done++);
    switch (step.kind) {
    case Step::Cells:
        for (const Edit &e : step.edits)
            grids(e.grid).setCell(e.row, e.col, e.after);
        break;
    case Step::Insert:
        // Redoing an insert pushes the rows down again and writes the inserted row's texts.
        shiftDown(grids(step.grid), step.row, step.came);
        break;
    case Step::Delete:
        shiftUp(grids(step.grid), step.row, step.came);
        break;
    }
    return placeOf(step, grids);
}

void GridHistory::clear()
{
    m_steps.clear();
    m_done = 0;
}

GridHistory::Place GridHistory::placeOf(const Step &step, const Grids &grids)
{
    // A row step goes to the step's row, in the first visible data column, or column 0 when no
    // column is visible.
    if (step.kind != Step::Cells) {
        const QList<int> visible = grids(step.grid).visibleDataColumns();
        return {step.grid, {step.row, visible.isEmpty() ? 0 : visible.first()}};
    }
    // Edits are in row order per grid: the first one, or the first in a visible column of the
    // same row and grid.
    const Edit &first = step.edits.first();
    const TextGrid &grid = grids(first.grid);
    for (const Edit &e : step.edits) {
        if (e.grid != first.grid || e.row != first.row)
            break;
        // Only edits in the first edit's grid and row are searched, and column 0 is never chosen
        // here.
        if (!grid.isHidden(e.col) && e.col > 0)
            return {e.grid, {e.row, e.col}};
    }
    const QList<int> visible = grid.visibleDataColumns();
    // Otherwise the first visible data column of that row is used, or the first edit's own column
    // when no column is visible.
    return {first.grid, {first.row, visible.isEmpty() ? first.col : visible.first()}};
}

} // namespace rv318
