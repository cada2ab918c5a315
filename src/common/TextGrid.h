#pragma once
// A table grid as texts: a fixed number of rows (row 0 the header, rows 1..N the data) and of
// real columns (column 0 the row number), some of them hidden; and the row operations every
// table window shares. Nothing here shows anything: a window puts a view over a TextGrid and
// shows the messages these routines hand back.
//
// Columns are always addressed by REAL index, hidden columns included. colCount() is the
// grid's column count as the user sees it: the real columns minus the hidden ones. Insert and
// delete move every real column; copy, paste and the "row in use" rule work on what the user
// sees: the visible columns 1 .. colCount()-1 (their real indexes: visibleDataColumns()).

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace rv318 {

// How a column's cells are edited. Check-box cells hold "Y" or "N".
enum class CellEditor { RowNumber, Text, CheckBox, FreeCombo, PickList };

class TextGrid {
public:
    // `rowCount` counts the header row; `realColumns` counts column 0 and the hidden columns.
    // Every cell starts empty, every column a visible Text column (column 0 RowNumber).
    TextGrid(int rowCount, int realColumns);

    int rowCount() const { return rows_; }              // RowCount: header + data rows
    int dataRowCount() const { return rows_ - 1; }
    int realColumnCount() const { return cols_; }
    int hiddenCount() const;
    int colCount() const { return cols_ - hiddenCount(); } // the visible column count

    bool isHidden(int col) const;
    void setHidden(int col, bool hidden);
    CellEditor editor(int col) const;
    void setEditor(int col, CellEditor editor);

    // Cell text; an index outside the grid gives an empty text (and setCell does nothing).
    const QString &cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);

    // Empties columns 1 .. realColumnCount()-1 of `row` (column 0, the row number, stays).
    void clearRow(int row);
    // Copies columns 1 .. realColumnCount()-1 of row `from` into row `to`.
    void copyRow(int from, int to);
    // Column 0 of every data row holds its number; row 0 is left alone.
    void numberRows();

    // Real indexes of the visible columns after column 0, in order (colCount()-1 of them).
    QList<int> visibleDataColumns() const;
    // True when a visible cell of `row` (column 1 on) that is not a check-box column holds a
    // text that is not blank after trimming: the "row already used" rule of paste.
    bool rowHasText(int row) const;

private:
    int index(int row, int col) const { return row * cols_ + col; }
    bool contains(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

    int rows_;
    int cols_;
    QList<QString> cells_;
    QList<bool> hidden_;
    QList<CellEditor> editors_;
};

// The row operations. Callers pass the grid's current row (real index, 1..RowCount-1); a row
// outside the data rows does nothing. None of them changes the number of rows.

// Moves rows r .. RowCount-2 one down (every real column from 1, hidden ones too: a row's
// hidden data moves with it) and empties row r. The last row's texts are lost.
void Grid_Insert_Row(int row, TextGrid &grid);
// Moves rows r+1 .. RowCount-1 one up (all real columns from 1) and empties the last row.
// Asks nothing: the calling window confirms first.
void Grid_Delete_Row(int row, TextGrid &grid);

// One copied row, columns 1 first. The application owns one and passes it to every table
// window (it is shared by all grids, as the user expects of a clipboard).
struct Grid_Clipboard {
    QStringList cells;
};

// Per window: which of its grids the clipboard row was copied from. Copying in one grid sets
// its flag and clears the others; the flag goes to Grid_Paste_Row.
class GridCopyFlags {
public:
    explicit GridCopyFlags(int gridCount) : flags_(gridCount, false) {}
    void setCopied(int grid);
    bool copied(int grid) const { return flags_.value(grid, false); }

private:
    QList<bool> flags_;
};

// Fills the clipboard with the visible cells of `row` from column 1, in column order.
void Grid_Copy_Row(const TextGrid &grid, int row, Grid_Clipboard &clipboard);

// Lang_Table entries of paste.
inline constexpr int Msg_Paste_Overwrite = 2400;   // question: "Row Already used. ..."
inline constexpr int Msg_Paste_Wrong_Shape = 2401; // error: "Error in the Copy values!!! ..."
inline constexpr int Msg_Paste_Not_Copied = 2402;  // error: "Error!!! Copy a valid row ..."

struct GridPaste {
    enum Outcome { Pasted, NotCopied, WrongShape, Declined };
    Outcome outcome = Pasted;
    // The error entry the caller shows with an OK button (2402 or 2401), -1 when none.
    int errorEntry = -1;
    bool pasted() const { return outcome == Pasted; }
};

// Pastes the clipboard into the visible cells of `row` from column 1 (hidden cells stay):
// - `copied` false: NotCopied, entry 2402;
// - colCount() is not the clipboard's count + 1: WrongShape, entry 2401;
// - the row holds text (rowHasText; check-box columns do not count): `askOverwrite` is called
//   with entry 2400 and must return the user's Yes; an empty `askOverwrite` counts as No.
//   No gives Declined.
// The row is left unchanged unless the result is Pasted.
GridPaste Grid_Paste_Row(TextGrid &grid, int row, bool copied, const Grid_Clipboard &clipboard,
                         const std::function<bool(int langIndex)> &askOverwrite = {});

// A cell by real indexes.
struct GridCell {
    int row = 0;
    int col = 0;
    bool operator==(const GridCell &) const = default;
};

// The cell after `current` on Enter: the next visible column to the right (hidden columns are
// skipped); after the last visible column, the first visible data column of the next row, or
// of row 1 after the last row. A current cell in row 0 or column 0 does not move.
GridCell nextCellOnEnter(const TextGrid &grid, GridCell current);

// Grid_Enter_Next_Cell: only when `Opt_Enter_Next_Cell` is true and `key` is Enter (13):
// moves `current` with nextCellOnEnter, sets `key` to 0 (consumed, even when the cell did not
// move) and returns true. Otherwise returns false and leaves both alone: the grid keeps its
// own behaviour for the key.
bool Grid_Enter_Next_Cell(const TextGrid &grid, bool Opt_Enter_Next_Cell, int &key, GridCell &current);

// Grid_Auto_Size_Col's rule: true when the double-clicked cell should size its column to fit
// its texts (no extra margin): the option is on and the click is on the header row (row 0).
// A double click on a data cell keeps the grid's own meaning.
bool Grid_Auto_Size_Col(bool Opt_Auto_Size_Cols, int row, int col);

} // namespace rv318
