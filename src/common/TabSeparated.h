#pragma once
// Cells of a TextGrid as tab-separated text, the form spreadsheets put on the clipboard: one
// line per row, cells separated by tabs. A cell holding a tab, a line break or a double quote
// is written between double quotes with its quotes doubled, and read back the same way.
// Reading takes CR LF, LF and CR line ends and ignores the empty line after the last one.
//
// `columns` is always the list of real columns the user sees, in screen order (the row-number
// column and hidden columns are never part of it): copy writes those cells, paste fills them
// from the start column to the right and never touches any other column.

#include "common/TextGrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace rv318 {

// The cells of `rows` in `columns` as lines; when `header` is not empty it is written first
// (the headers of `columns` as shown).
QString gridToTsv(const TextGrid &grid, const QList<int> &rows, const QList<int> &columns,
                  const QStringList &header = {});

// The lines of a tab-separated text, each as its cells.
QList<QStringList> parseTsv(const QString &text);

// A check-box cell from pasted text: "Y" for Y, 1, true and "N" for N, 0, false (any letter
// case, blanks around ignored); an empty cell stays empty. Anything else is not a check-box
// value: no result.
std::optional<QString> checkBoxFromText(const QString &text);

// What pasting a text at a cell would do, worked out before anything is written.
struct TsvPaste {
    struct Cell {
        int row = 0;
        int col = 0;
        QString text;
    };
    QList<Cell> cells;          // the cells to write, row by row
    QList<int> rowsInUse;       // target rows that hold text already (rowHasText): ask once
    bool headerSkipped = false; // the first line was the header line and is not pasted
    int linesCut = 0;           // lines that did not fit below the last row, not pasted
    int cellsCut = 0;           // the most cells a line had beyond the last column, not pasted
    int firstRow = 0, lastRow = 0;  // the rows written (0 when none)
    // A check-box cell holding something else than a check-box value: nothing may be pasted.
    // badLine counts the lines of the text from 1, header line included.
    int badLine = 0;
    int badColumn = -1;         // real column
    QString badText;

    bool ok() const { return badLine == 0; }
    bool empty() const { return cells.isEmpty(); }
};

// Pasting `text` with its first cell at (`startRow`, `startCol`): line k goes to row startRow+k,
// cell j of a line to the j-th of `columns` from `startCol` on. When the first line equals
// the headers of the columns it would fill (`headers`: the texts shown over `columns`, trimmed
// for the comparison) it is skipped. Nothing goes past the last row of the grid.
// `startCol` not in `columns` starts at the first of them.
TsvPaste planTsvPaste(const TextGrid &grid, int startRow, int startCol, const QString &text,
                      const QList<int> &columns, const QStringList &headers);

// Writes the planned cells.
void applyTsvPaste(TextGrid &grid, const TsvPaste &paste);

} // namespace rv318
