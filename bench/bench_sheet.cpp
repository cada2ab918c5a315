// Copy, paste and undo on a full write table (512 rows, 24 real columns, 16 shown): the
// tab-separated text of every row, the plan of pasting it back, the paste with its undo step,
// and a delete of row 1 recorded as a row step against the same delete recorded as a diff of
// the whole grid (what a snapshot design would cost on every insert and delete).

#include "bacnet/AccessTables.h"
#include "common/GridHistory.h"
#include "common/TabSeparated.h"

#include <benchmark/benchmark.h>

namespace {

using namespace rv318;

TextGrid fullWriteTable()
{
    AccessTables tables;
    TextGrid &g = tables.ACG2;
    for (int r = 1; r < g.rowCount(); ++r)
        for (int c = 1; c < g.realColumnCount(); ++c)
            g.setCell(r, c, g.editor(c) == CellEditor::CheckBox ? QStringLiteral("Y")
                                                                 : QStringLiteral("cell %1.%2").arg(r).arg(c));
    return g;
}

QList<int> rowsOf(const TextGrid &g)
{
    QList<int> rows;
    for (int r = 1; r < g.rowCount(); ++r)
        rows << r;
    return rows;
}

void BM_copyAllRows(benchmark::State &state)
{
    const TextGrid g = fullWriteTable();
    const QList<int> rows = rowsOf(g);
    const QList<int> cols = g.visibleDataColumns();
    for (auto _ : state)
        benchmark::DoNotOptimize(gridToTsv(g, rows, cols));
}
BENCHMARK(BM_copyAllRows)->Unit(benchmark::kMicrosecond);

void BM_planPasteAllRows(benchmark::State &state)
{
    const TextGrid g = fullWriteTable();
    const QString text = gridToTsv(g, rowsOf(g), g.visibleDataColumns());
    const TextGrid empty = AccessTables().ACG2;
    for (auto _ : state)
        benchmark::DoNotOptimize(planTsvPaste(empty, 1, 1, text, g.visibleDataColumns(), {}));
}
BENCHMARK(BM_planPasteAllRows)->Unit(benchmark::kMicrosecond);

// What the window does on Ctrl+V: copy of the grid, the paste, the undo step.
void BM_pasteWithUndoStep(benchmark::State &state)
{
    const TextGrid g = fullWriteTable();
    const QString text = gridToTsv(g, rowsOf(g), g.visibleDataColumns());
    const TsvPaste plan = planTsvPaste(AccessTables().ACG2, 1, 1, text, g.visibleDataColumns(), {});
    for (auto _ : state) {
        state.PauseTiming();
        TextGrid target = AccessTables().ACG2;
        GridHistory history;
        state.ResumeTiming();
        const TextGrid before = target;
        applyTsvPaste(target, plan);
        history.recordChange(0, before, target);
        benchmark::DoNotOptimize(history.canUndo());
    }
}
BENCHMARK(BM_pasteWithUndoStep)->Unit(benchmark::kMicrosecond);

// Delete row 1 and record it: /0 as a row step, /1 as a diff of the whole grid.
void BM_deleteRow1WithUndoStep(benchmark::State &state)
{
    const TextGrid full = fullWriteTable();
    const bool asDiff = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        TextGrid g = full;
        GridHistory history;
        state.ResumeTiming();
        if (asDiff) {
            const TextGrid before = g;
            deleteAccessRow(g, 1);
            history.recordChange(0, before, g);
        } else {
            const QStringList gone = rowTexts(g, 1);
            deleteAccessRow(g, 1);
            history.recordDelete(0, g, 1, gone);
        }
        benchmark::DoNotOptimize(history.canUndo());
    }
}
BENCHMARK(BM_deleteRow1WithUndoStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Undo and redo of that delete, as a row step.
void BM_undoRedoDeleteRow1(benchmark::State &state)
{
    TextGrid g = fullWriteTable();
    GridHistory history;
    const QStringList gone = rowTexts(g, 1);
    deleteAccessRow(g, 1);
    history.recordDelete(0, g, 1, gone);
    const GridHistory::Grids grids = [&g](int) -> TextGrid & { return g; };
    for (auto _ : state) {
        history.undo(grids);
        history.redo(grids);
    }
}
BENCHMARK(BM_undoRedoDeleteRow1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
