#pragma once
// Undo and redo over the TextGrids of one window. Each step is one user action, whatever it
// touched: the cells it changed (in one or more grids, hidden columns included) or a row it
// inserted or deleted. A step stores only what it changed, so a window can keep every step for
// as long as it is open. A new step after an undo drops the steps that could be redone.
//
// Grids are named by the caller's number (a window with a read and a write table: 0 and 1) and
// passed again to undo and redo, which must get the grids in the state the step left them.

#include "common/TextGrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace rv318 {

// All texts of a row, real columns 1 on.
QStringList rowTexts(const TextGrid &grid, int row);

class GridHistory {
public:
    using Grids = std::function<TextGrid &(int grid)>;

    // Where an undo or redo went: the grid and the cell to make current (the first changed cell
    // of the step, preferring a visible column).
    struct Place {
        int grid = -1;
        GridCell cell;
        bool valid() const { return grid >= 0; }
    };

    // One cell typed, picked or toggled; nothing is recorded when the text did not change.
    void recordCell(int grid, int row, int col, const QString &before, const QString &after);
    // Every cell that differs between `before` and `after` (same shape) of one grid.
    void recordChange(int grid, const TextGrid &before, const TextGrid &after);
    // One step over several grids: pairs of (grid, before) against `grids`.
    void recordChanges(const QList<QPair<int, TextGrid>> &befores, const Grids &grids);
    // A row inserted at `row` (the grid as after the insert): `lostRow` is what the last row held
    // before, pushed out by the insert.
    void recordInsert(int grid, const TextGrid &after, int row, const QStringList &lostRow);
    // A row deleted at `row` (the grid as after the delete): `deletedRow` is what it held.
    void recordDelete(int grid, const TextGrid &after, int row, const QStringList &deletedRow);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    Place undo(const Grids &grids);
    Place redo(const Grids &grids);
    void clear();

private:
    struct Edit {
        int grid;
        int row;
        int col;
        QString before;
        QString after;
    };
    struct Step {
        enum Kind { Cells, Insert, Delete } kind = Cells;
        QList<Edit> edits;       // Cells
        int grid = 0;            // Insert, Delete
        int row = 0;
        QStringList gone;        // the row pushed out (insert: the last row; delete: the row)
        QStringList came;        // the row that appeared (insert: the new row; delete: the last row)
    };

    static void diff(QList<Edit> &edits, int grid, const TextGrid &before, const TextGrid &after);
    void push(Step step);
    static Place placeOf(const Step &step, const Grids &grids);

    QList<Step> m_steps;
    qsizetype m_done = 0;        // steps before this index are done
};

} // namespace rv318
