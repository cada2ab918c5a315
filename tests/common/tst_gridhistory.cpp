// Undo and redo over the grids of one window: scripts of edits, inserts, deletes and
// changes over two grids, and a long random run undone and redone state by state.
#include "common/GridHistory.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace rv318;

namespace {

// Grid 0: rows 1..4, real columns 1 text, 2 hidden, 3 text. Grid 1: rows 1..4, column 1.
struct Window {
    // The first size is the row count and the second the column count, so each grid has a row 0
    // and a column 0 that the test never fills; dump() reads only rows 1..4.
    TextGrid grids[2]{TextGrid(5, 4), TextGrid(5, 2)};
    GridHistory history;
    // Place returned by the last undo or redo done through run(); script() prints it, and an undo
    // or redo with nothing to do overwrites it with an invalid one.
    GridHistory::Place place;

    Window()
    {
        // Column 2 of grid 0 is hidden, yet the delete rows below expect its cells to be saved and
        // restored like any other.
        grids[0].setHidden(2, true);
        const QStringList rows{"a/ha/A", "b/hb/B", "c/hc/C", "d/hd/D"};
        for (int r = 1; r <= 4; ++r) {
            for (int c = 1; c <= 3; ++c)
                grids[0].setCell(r, c, rows[r - 1].split(u'/')[c - 1]);
            grids[1].setCell(r, 1, QString::number(r));
        }
    }
    // The history is not bound to the grids: recordChanges, undo and redo get this lookup from
    // grid id to grid and reach the grids only through it.
    GridHistory::Grids access()
    {
        return [this](int id) -> TextGrid & { return grids[id]; };
    }

    // The steps a window takes for each user action.
    void edit(int id, int row, int col, const QString &text)
    {
        // The old text is read before the write; recordCell gets both, and the row for an edit to
        // the same text expects it to add no step.
        const QString before = grids[id].cell(row, col);
        grids[id].setCell(row, col, text);
        history.recordCell(id, row, col, before, text);
    }
    void insert(int id, int row)
    {
        // Taken before the insert, because the insert pushes the last row off the grid and undo of
        // an insert is expected to bring that row back.
        const QStringList lost = rowTexts(grids[id], grids[id].rowCount() - 1);
        Grid_Insert_Row(row, grids[id]);
        // Gives the new row a visible text, so a wrong undo or redo shows in dump().
        grids[id].setCell(row, 1, QStringLiteral("new"));
        history.recordInsert(id, grids[id], row, lost);
    }
    void remove(int id, int row)
    {
        // The whole row is saved before it goes, hidden column included, since undo must put back
        // every cell.
        const QStringList gone = rowTexts(grids[id], row);
        Grid_Delete_Row(row, grids[id]);
        // The row freed at the bottom gets a mark; the redo row expects 'reset//', so the delete
        // itself leaves the other cells of that row empty.
        grids[id].setCell(grids[id].rowCount() - 1, 1, QStringLiteral("reset"));
        history.recordDelete(id, grids[id], row, gone);
    }
    // An import or a paste: several cells of both grids in one step.
    void change(const QString &text)
    {
        // Copies of both whole grids from before the change; recordChanges gets them with the
        // grids after it, and the tests expect one undo to restore all three cells.
        const QList<QPair<int, TextGrid>> before{{0, grids[0]}, {1, grids[1]}};
        grids[0].setCell(3, 2, text);
        grids[0].setCell(4, 3, text);
        grids[1].setCell(2, 1, text);
        history.recordChanges(before, access());
    }

    void run(const QString &step)
    {
        // Words are split at single blanks; a missing text for 'edit' comes from value() as an
        // empty string, and an unknown word does nothing.
        const QStringList p = step.split(u' ');
        if (p[0] == u"undo")
            place = history.undo(access());
        else if (p[0] == u"redo")
            place = history.redo(access());
        else if (p[0] == u"edit")
            edit(p[1].toInt(), p[2].toInt(), p[3].toInt(), p.value(4));
        else if (p[0] == u"insert")
            insert(p[1].toInt(), p[2].toInt());
        else if (p[0] == u"delete")
            remove(p[1].toInt(), p[2].toInt());
        else if (p[0] == u"change")
            change(p[1]);
    }

    // "a/ha/A b/hb/B ... | 1 2 3 4"
    QString dump() const
    {
        QStringList rows;
        for (int r = 1; r <= 4; ++r)
            rows << QStringList{grids[0].cell(r, 1), grids[0].cell(r, 2), grids[0].cell(r, 3)}.join(u'/');
        QStringList second;
        for (int r = 1; r <= 4; ++r)
            second << grids[1].cell(r, 1);
        return rows.join(u' ') + QStringLiteral(" | ") + second.join(u' ');
    }
};

// What dump() gives for a new Window.
const QString Start = QStringLiteral("a/ha/A b/hb/B c/hc/C d/hd/D | 1 2 3 4");

} // namespace

class TestGridHistory : public QObject {
    Q_OBJECT
private slots:
    void script_data();
    void script();
    void randomRunUndoneAndRedone();
};

void TestGridHistory::script_data()
{
    QTest::addColumn<QString>("steps");   // ";" separated
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("place");   // "grid:row:col" of the last undo/redo; "-" none
    QTest::addColumn<bool>("canRedo");

    // Row 2 comes back with 'hb' in its hidden column, and the place is the first column of that
    // row.
    QTest::newRow("undo of a delete brings the row back with its hidden cell")
        << "delete 0 2;undo" << Start << "0:2:1" << true;
    // After the redo rows 3 and 4 move up and the freed last row holds only 'reset'; nothing is
    // left to redo.
    QTest::newRow("redo of the delete") << "delete 0 2;undo;redo"
                                        << "a/ha/A c/hc/C d/hd/D reset// | 1 2 3 4" << "0:2:1" << false;
    // Inserting at row 1 pushes 'd/hd/D' off the bottom; undo must restore it from the texts saved
    // in insert().
    QTest::newRow("undo of an insert gives the last row back") << "insert 0 1;undo" << Start << "0:1:1" << true;
    QTest::newRow("undo of an insert at the last row") << "insert 0 4;undo" << Start << "0:4:1" << true;
    QTest::newRow("undo of a delete of the last row") << "delete 0 4;undo" << Start << "0:4:1" << true;
    QTest::newRow("edits undone one by one, last first")
        << "edit 0 1 3 X;edit 1 3 1 Y;undo" << "a/ha/X b/hb/B c/hc/C d/hd/D | 1 2 3 4" << "1:3:1" << true;
    QTest::newRow("undo twice, redo once") << "edit 0 1 3 X;edit 1 3 1 Y;undo;undo;redo"
                                           << "a/ha/X b/hb/B c/hc/C d/hd/D | 1 2 3 4" << "0:1:3" << true;
    // The new edit clears the redo list, so the final redo returns an invalid place and replaces
    // the one from the undo.
    QTest::newRow("a new edit after an undo drops the redo")
        << "edit 0 1 3 X;edit 0 2 3 Y;undo;edit 0 4 1 Z;redo"
        << "a/ha/X b/hb/B c/hc/C Z/hd/D | 1 2 3 4" << "-" << false;
    QTest::newRow("an edit to the same text is no step") << "edit 0 1 1 a;undo" << Start << "-" << false;
    QTest::newRow("a change over both grids is one step")
        << "edit 0 1 1 q;change W;undo" << "q/ha/A b/hb/B c/hc/C d/hd/D | 1 2 3 4" << "0:3:1" << true;
    QTest::newRow("redo of the change")
        << "change W;undo;redo" << "a/ha/A b/hb/B c/W/C d/hd/W | 1 W 3 4" << "0:3:1" << false;
    QTest::newRow("nothing to undo") << "undo" << Start << "-" << false;
    // Two steps and three undos: the third finds nothing, returns an invalid place and changes
    // nothing, while both steps stay redoable.
    QTest::newRow("undo past the first step stops")
        << "delete 0 1;insert 0 2;undo;undo;undo" << Start << "-" << true;
}

void TestGridHistory::script()
{
    QFETCH(QString, steps);
    QFETCH(QString, after);
    QFETCH(QString, place);
    QFETCH(bool, canRedo);

    Window w;
    for (const QString &step : steps.split(u';'))
        w.run(step);
    QCOMPARE(w.dump(), after);
    // Printed as grid:row:col only when the last undo or redo returned a valid place; otherwise
    // '-'.
    const QString where = w.place.valid() ? QStringLiteral("%1:%2:%3").arg(w.place.grid).arg(w.place.cell.row).arg(w.place.cell.col)
                                          : QStringLiteral("-");
    QCOMPARE(where, place);
    QCOMPARE(w.history.canRedo(), canRedo);
}

void TestGridHistory::randomRunUndoneAndRedone()
{
    Window w;
    // Fixed seed: the same 300 steps on every run.
    QRandomGenerator random(318);
    // states[k] is the dump after k steps; states[0] is Start.
    QStringList states{w.dump()};
    for (int i = 0; i < 300; ++i) {
        const int id = int(random.bounded(2));
        const int row = 1 + int(random.bounded(4));
        const QString text = QString::number(i);
        switch (random.bounded(4)) {
        // bounded(n - 1) gives 0..n-2, so the column is 1..n-1: column 0 is never edited, the
        // hidden column can be.
        case 0: w.edit(id, row, 1 + int(random.bounded(w.grids[id].realColumnCount() - 1)), text); break;
        case 1: w.insert(id, row); break;
        case 2: w.remove(id, row); break;
        default: w.change(text); break;
        }
        states << w.dump();
    }
    // Each undo must land exactly on the state before it, walking from states[299] back to
    // states[0].
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        QVERIFY(w.history.undo(w.access()).valid());
        QCOMPARE(w.dump(), states.at(i));
    }
    QVERIFY(!w.history.canUndo());
    // Then each redo must reproduce the states forward in the same order.
    for (qsizetype i = 1; i < states.size(); ++i) {
        QVERIFY(w.history.redo(w.access()).valid());
        QCOMPARE(w.dump(), states.at(i));
    }
    QVERIFY(!w.history.canRedo());
}

// No QApplication is created; grids and history run without one.
QTEST_APPLESS_MAIN(TestGridHistory)
#include "tst_gridhistory.moc"
