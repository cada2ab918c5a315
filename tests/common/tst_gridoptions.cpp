// The table options on a view: Enter to the next cell and a header double click that fits the
// column, each only while its option is on; and the access window's tables carrying them.
#include "bacnet/UBACnetAccess.h"
#include "common/Globals.h"
#include "common/GridOptions.h"
#include "common/TextGridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using namespace rv318;

class TestGridOptions : public QObject {
    Q_OBJECT
private slots:
    void enterMoves_data();
    void enterMoves();
    void enterEndsAnEdit();
    void headerDoubleClick();
    void accessTablesCarryTheOptions();
};

// Three data rows; real columns 0..4 with column 2 hidden.
struct Table {
    // Four rows, row 0 plus three data rows, and five columns; view columns equal grid columns, so
    // column 2 is hidden in both.
    TextGrid grid{4, 5};
    TextGridModel model{grid};
    QTableView view;
    // Both flags are passed to installGridOptions in the constructor and changed by the tests
    // afterwards, and the tests expect the later values to take effect.
    bool enter = false;
    bool autoSize = false;
    Table()
    {
        grid.setHidden(2, true);
        grid.numberRows();
        view.setModel(&model);
        // The grid's hidden flag is set again on the view, since the tests count on the view
        // skipping that column.
        view.setColumnHidden(2, true);
        installGridOptions(&view, enter, autoSize);
        view.resize(400, 200);
        // Shown, so key and mouse events reach the view.
        view.show();
    }
    // QPoint here is a (row, column) pair, not x and y; indexOf and gridRow convert between grid
    // rows and model indexes.
    void setCurrent(int row, int col) { view.setCurrentIndex(model.indexOf(row, col)); }
    QPoint current() const
    {
        const QModelIndex i = view.currentIndex();
        return {TextGridModel::gridRow(i), i.column()};
    }
};

void TestGridOptions::enterMoves_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<QPoint>("from"); // (row, column)
    QTest::addColumn<QPoint>("to");
    QTest::newRow("off: stays") << false << QPoint(1, 1) << QPoint(1, 1);
    // Column 2 is hidden, so Enter passes over it.
    QTest::newRow("right, over the hidden column") << true << QPoint(1, 1) << QPoint(1, 3);
    // Past the last column the move goes to column 1 of the next row, not column 0.
    QTest::newRow("last column: next row") << true << QPoint(1, 4) << QPoint(2, 1);
    // From the last cell it wraps to the first data cell.
    QTest::newRow("last cell: back to row 1") << true << QPoint(3, 4) << QPoint(1, 1);
}

void TestGridOptions::enterMoves()
{
    QFETCH(bool, option);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    Table t;
    t.enter = option;
    t.setCurrent(from.x(), from.y());
    QTest::keyClick(&t.view, Qt::Key_Return);
    QCOMPARE(t.current(), to);
    // Consumed while the option is on: no editor opened on the way.
    QVERIFY(!t.view.viewport()->findChild<QLineEdit *>() || !option);
}

void TestGridOptions::enterEndsAnEdit()
{
    Table t;
    t.enter = true;
    t.setCurrent(2, 3);
    // The editor is opened directly, so Return reaches the line edit rather than the view.
    t.view.edit(t.view.currentIndex());
    auto *editor = t.view.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("42"));
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE retries while events are handled, since the commit and the move may come after
    // keyClick returns.
    QTRY_COMPARE(t.current(), QPoint(2, 4));
    QCOMPARE(t.grid.cell(2, 3), QStringLiteral("42"));
}

void TestGridOptions::headerDoubleClick()
{
    Table t;
    t.grid.setCell(1, 1, QStringLiteral("a rather long text that does not fit"));
    t.model.gridChanged();
    t.view.setColumnWidth(1, 30);
    QHeaderView *header = t.view.horizontalHeader();
    // A point 12 pixels inside the header section of column 1.
    const QPoint onHeader(header->sectionViewportPosition(1) + 12, header->height() / 2);

    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, onHeader);
    // With the option off the double click leaves the width as it was.
    QCOMPARE(t.view.columnWidth(1), 30);

    t.autoSize = true;
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, onHeader);
    QVERIFY(t.view.columnWidth(1) > 100);
    const int fitted = t.view.columnWidth(1);
    // Fitting again gives the same width, so the double click sized the column to its contents.
    t.view.resizeColumnToContents(1);
    QCOMPARE(t.view.columnWidth(1), fitted);

    // A double click on a data cell keeps its own meaning: it edits, it does not size.
    t.view.setColumnWidth(1, 30);
    // The data cell of row 1, column 1, whose double click must not resize its column.
    const QRect cell = t.view.visualRect(t.model.indexOf(1, 1));
    QTest::mouseDClick(t.view.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(t.view.columnWidth(1), 30);
}

void TestGridOptions::accessTablesCarryTheOptions()
{
    // The window reads its option flags from this Globals, which the loop changes while the window
    // stays open.
    Globals g;
    TFBACnetAccess w(g);
    w.show();
    // The two tables are found by object name.
    for (const char *name : {"ACG1", "ACG2"}) {
        auto *view = w.findChild<QTableView *>(QString::fromLatin1(name));
        QVERIFY(view);
        auto *model = qobject_cast<TextGridModel *>(view->model());
        view->setCurrentIndex(model->indexOf(1, 1));
        g.Opt_Enter_Next_Cell = false;
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex(), model->indexOf(1, 1));
        // The option applies at once, without reopening the window.
        g.Opt_Enter_Next_Cell = true;
        QTest::keyClick(view, Qt::Key_Return);
        // Only the same row, a later column and a visible one are checked, so the test holds
        // whatever the table's columns are.
        QCOMPARE(view->currentIndex().row(), model->indexOf(1, 1).row());
        QVERIFY(view->currentIndex().column() > 1);
        QVERIFY(!view->isColumnHidden(view->currentIndex().column()));
    }
}

QTEST_MAIN(TestGridOptions)
#include "tst_gridoptions.moc"
