#pragma once
// The two table options of the software options window, on a view over a TextGridModel:
// Enter moves to the next cell (also when it ends an edit) while `enterNextCell` is on, and a
// double click on a column header fits the column to its texts while `autoSizeCols` is on.
// Both flags are read at each key and click, so a change in the options applies at once; they
// must outlive the view.

class QTableView;

namespace rv318 {

void installGridOptions(QTableView *view, const bool &enterNextCell, const bool &autoSizeCols);

} // namespace rv318
