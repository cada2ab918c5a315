// The table-grid model and the row operations all table windows share, driven as a window
// drives them: a script of steps over two grids of one window and a grid of another window.
#include "common/TextGrid.h"

#include <QtTest>

using namespace rv318;

namespace {

// Two grids of one window (R and W, same shape: a text column, a hidden text column, a check
// box) and one grid of another window (O, four visible text columns).
struct Windows {
    TextGrid R{5, 4};
    TextGrid W{5, 4};
    TextGrid O{5, 5};
    GridCopyFlags flags{2};      // R = 0, W = 1
    GridCopyFlags otherFlags{1}; // O = 0
    Grid_Clipboard clipboard;    // shared by every window
    GridCell current;
    QStringList messages;        // "2402" errors, "?2400" questions, "consumed"/"kept" keys

    Windows()
    {
        for (TextGrid *g : {&R, &W}) {
            g->setHidden(2, true);
            g->setEditor(3, CellEditor::CheckBox);
        }
        const QStringList r{"A/a/Y", "B/b/N", "C/c/Y", "D/d/N"};
        const QStringList w{"//Y", "X//Y", "/h/N", "//Y"};
        for (int row = 1; row <= 4; ++row)
            for (int c = 1; c <= 3; ++c) {
                R.setCell(row, c, r[row - 1].split('/')[c - 1]);
                W.setCell(row, c, w[row - 1].split('/')[c - 1]);
            }
        for (int c = 1; c <= 4; ++c)
            O.setCell(1, c, QString::number(c));
    }

    TextGrid &grid(const QString &name) { return name == "R" ? R : name == "W" ? W : O; }
    GridCopyFlags &flagsOf(const QString &name) { return name == "O" ? otherFlags : flags; }
    int flagIndex(const QString &name) const { return name == "W" ? 1 : 0; }

    void run(const QString &step, bool answer)
    {
        const QStringList p = step.split(' ');
        const QString &op = p[0];
        TextGrid &g = grid(p[1]);
        const int row = p[2].toInt();
        if (op == "insert") {
            Grid_Insert_Row(row, g);
        } else if (op == "delete") {
            Grid_Delete_Row(row, g);
        } else if (op == "copy") {
            Grid_Copy_Row(g, row, clipboard);
            flagsOf(p[1]).setCopied(flagIndex(p[1]));
        } else if (op == "paste") {
            const GridPaste r =
                Grid_Paste_Row(g, row, flagsOf(p[1]).copied(flagIndex(p[1])), clipboard, [&](int entry) {
                    messages << QStringLiteral("?%1").arg(entry);
                    return answer;
                });
            if (r.errorEntry >= 0)
                messages << QString::number(r.errorEntry);
        } else if (op == "enter" || op == "enter-off") {
            current = {row, p[3].toInt()};
            int key = 13;
            const bool consumed = Grid_Enter_Next_Cell(g, op == "enter", key, current);
            QCOMPARE(key, consumed ? 0 : 13);
            messages << (consumed ? "consumed" : "kept");
        }
    }

    // Rows 1..4 as "c1/c2/c3|..." (the first three real data columns).
    QString dump(const QString &name)
    {
        const TextGrid &g = grid(name);
        QStringList rows;
        for (int r = 1; r < g.rowCount(); ++r)
            rows << QStringList{g.cell(r, 1), g.cell(r, 2), g.cell(r, 3)}.join('/');
        return rows.join('|');
    }
};

const QString R0 = "A/a/Y|B/b/N|C/c/Y|D/d/N";
const QString W0 = "//Y|X//Y|/h/N|//Y";

} // namespace

class TestTextGrid : public QObject {
    Q_OBJECT
private slots:
    void rowOperations_data();
    void rowOperations();
    void columnCounts();
};

void TestTextGrid::rowOperations_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("answer");        // the answer to the overwrite question
    QTest::addColumn<QString>("grid");       // the grid compared after the steps
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("cell");       // the current cell after an Enter, "row,col"

    const QStringList none;
    // Insert and delete move hidden columns with their row; the last row's texts are lost.
    QTest::newRow("insert at 2: D lost, hidden text moves")
        << QStringList{"insert R 2"} << false << "R" << "A/a/Y|//|B/b/N|C/c/Y" << none << "";
    QTest::newRow("delete 2: last row emptied")
        << QStringList{"delete R 2"} << false << "R" << "A/a/Y|C/c/Y|D/d/N|//" << none << "";
    QTest::newRow("insert at 1") << QStringList{"insert R 1"} << false << "R" << "//|A/a/Y|B/b/N|C/c/Y" << none << "";
    QTest::newRow("insert at last row only empties it")
        << QStringList{"insert R 4"} << false << "R" << "A/a/Y|B/b/N|C/c/Y|//" << none << "";
    QTest::newRow("delete last row only empties it")
        << QStringList{"delete R 4"} << false << "R" << "A/a/Y|B/b/N|C/c/Y|//" << none << "";
    QTest::newRow("header and rows past the end are left alone")
        << QStringList{"insert R 0", "delete R 0", "insert R 5", "delete R 5"} << false << "R" << R0 << none << "";

    // Paste: the flags, the shape, the overwrite question.
    QTest::newRow("paste into an empty row: no question")
        << QStringList{"copy R 1", "insert R 4", "paste R 4"} << false << "R" << "A/a/Y|B/b/N|C/c/Y|A//Y" << none << "";
    QTest::newRow("used row, Yes: visible cells written, hidden kept")
        << QStringList{"copy R 1", "paste R 4"} << true << "R" << "A/a/Y|B/b/N|C/c/Y|A/d/Y" << QStringList{"?2400"} << "";
    QTest::newRow("used row, No: unchanged")
        << QStringList{"copy R 2", "paste R 4"} << false << "R" << R0 << QStringList{"?2400"} << "";
    QTest::newRow("only check-box and hidden texts: not used")
        << QStringList{"copy W 2", "paste W 3"} << false << "W" << "//Y|X//Y|X/h/Y|//Y" << none << "";
    QTest::newRow("nothing copied: 2402") << QStringList{"paste R 2"} << true << "R" << R0 << QStringList{"2402"} << "";
    QTest::newRow("copied in read, pasted in write: 2402")
        << QStringList{"copy R 1", "paste W 1"} << true << "W" << W0 << QStringList{"2402"} << "";
    QTest::newRow("copying in write clears the read flag")
        << QStringList{"copy R 1", "copy W 1", "paste R 2"} << true << "R" << R0 << QStringList{"2402"} << "";
    QTest::newRow("row of another shape: 2401")
        << QStringList{"copy R 1", "copy O 1", "paste R 2"} << true << "R" << R0 << QStringList{"2401"} << "";

    // Enter moves over visible cells only, wraps to row 1 after the last cell.
    QTest::newRow("enter skips the hidden column")
        << QStringList{"enter R 1 1"} << false << "" << "" << QStringList{"consumed"} << "1,3";
    QTest::newRow("enter at the end of a row") << QStringList{"enter R 2 3"} << false << "" << "" << QStringList{"consumed"} << "3,1";
    QTest::newRow("enter at the last cell wraps to row 1")
        << QStringList{"enter R 4 3"} << false << "" << "" << QStringList{"consumed"} << "1,1";
    QTest::newRow("enter in the header: consumed, not moved")
        << QStringList{"enter R 0 1"} << false << "" << "" << QStringList{"consumed"} << "0,1";
    QTest::newRow("option off: the grid keeps the key")
        << QStringList{"enter-off R 4 3"} << false << "" << "" << QStringList{"kept"} << "4,3";
}

void TestTextGrid::rowOperations()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, answer);
    QFETCH(QString, grid);
    QFETCH(QString, rows);
    QFETCH(QStringList, messages);
    QFETCH(QString, cell);

    Windows w;
    for (const QString &step : steps) {
        w.run(step, answer);
        if (QTest::currentTestFailed())
            return;
    }
    if (!grid.isEmpty())
        QCOMPARE(w.dump(grid), rows);
    QCOMPARE(w.messages, messages);
    if (!cell.isEmpty())
        QCOMPARE(QStringLiteral("%1,%2").arg(w.current.row).arg(w.current.col), cell);
    // Row numbers never move and the row count never changes.
    QCOMPARE(w.R.rowCount(), 5);
}

void TestTextGrid::columnCounts()
{
    TextGrid g(3, 6);
    QCOMPARE(g.colCount(), 6);
    g.setHidden(2, true);
    g.setHidden(4, true);
    g.setHidden(0, true); // the row-number column cannot be hidden
    QCOMPARE(g.colCount(), 4);
    QCOMPARE(g.visibleDataColumns(), QList<int>({1, 3, 5}));
    QCOMPARE(g.cell(7, 1), QString());
    g.setCell(-1, 1, "x"); // outside: ignored, no crash
    g.numberRows();
    QCOMPARE(g.cell(2, 0), QString("2"));
    QVERIFY(Grid_Auto_Size_Col(true, 0, 3));
    QVERIFY(!Grid_Auto_Size_Col(true, 1, 3));
    QVERIFY(!Grid_Auto_Size_Col(false, 0, 3));
}

QTEST_GUILESS_MAIN(TestTextGrid)
#include "tst_textgrid.moc"
