// Cells as tab-separated text: reading what spreadsheets and editors put on the clipboard,
// writing what they read back, and planning a paste into a grid with a hidden column, a
// check-box column and a last row.
#include "common/TabSeparated.h"

#include <QtTest>

using namespace rv318;

namespace {

// Lines as "a|b/c|d": cells joined by "|", lines by "/".
QString dump(const QList<QStringList> &lines)
{
    // Empty cells and empty lines both disappear into the joins, so an empty line shows only as an
    // extra '/', as in "a//b", and no lines at all gives "".
    QStringList out;
    for (const QStringList &l : lines)
        out << l.join(u'|');
    return out.join(u'/');
}

// Header and rows 1..6; real columns: 1 text, 2 hidden text, 3 check box, 4 text.
// Shown: 1, 3, 4 headed "Name", "On", "Note".
struct Sheet {
    // Seven rows are header row 0 plus data rows 1..6, and five columns are column 0 plus data
    // columns 1..4; rows() reads exactly those rows and columns.
    TextGrid grid{7, 5};
    // Real column numbers of the shown columns, in display order and skipping hidden column 2;
    // headers[i] names columns[i], so "On" heads the check-box column 3.
    const QList<int> columns{1, 3, 4};
    const QStringList headers{"Name", "On", "Note"};

    // Rows as "c1/c2/c3/c4", from `rows` given as such.
    explicit Sheet(const QStringList &rows = {})
    {
        // A paste must step over column 2 and must check and rewrite column 3's text as Y or N, so
        // plans are tested against both kinds of column.
        grid.setHidden(2, true);
        grid.setEditor(3, CellEditor::CheckBox);
        // Description r fills grid row r + 1 because row 0 is the header; cells.value(c - 1) gives
        // an empty string for missing parts, so "" empties a whole row.
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(u'/');
            for (int c = 1; c <= 4; ++c)
                grid.setCell(r + 1, c, cells.value(c - 1));
        }
    }
    // Cells are joined by '/' and rows by a space, so a pasted tab stays visible inside a cell, as
    // in "b/h2/N/y\tz".
    QString rows() const
    {
        QStringList out;
        for (int r = 1; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 4; ++c)
                cells << grid.cell(r, c);
            out << cells.join(u'/');
        }
        return out.join(u' ');
    }
};

} // namespace

class TestTabSeparated : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs each slot once per row added by the slot of the same name ending in _data.
    void parse_data();
    void parse();
    void writtenTextReadsBack();
    void roundTripThreeRows();
    void checkBoxValues_data();
    void checkBoxValues();
    void plan_data();
    void plan();
};

void TestTabSeparated::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lines");
    QTest::newRow("LF") << "a\tb\nc\td\n" << "a|b/c|d";
    QTest::newRow("CR LF") << "a\tb\r\nc\td\r\n" << "a|b/c|d";
    QTest::newRow("CR") << "a\tb\rc\td" << "a|b/c|d";
    QTest::newRow("no line end") << "a\tb" << "a|b";
    // A blank last line is dropped, so text copied with a trailing line end adds no empty row,
    // while an empty line in the middle is kept.
    QTest::newRow("trailing empty line") << "a\tb\r\n\r\n" << "a|b";
    QTest::newRow("empty line inside") << "a\n\nb\n" << "a//b";
    QTest::newRow("empty cells") << "\tb\t\n\t\t\n" << "|b|/||";
    // Inside double quotes, a tab and a CR LF stay in the cell instead of splitting it.
    QTest::newRow("quoted tab and line end") << "\"x\ty\"\t\"1\r\n2\"\nz\n" << "x\ty|1\r\n2/z";
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\"\tq" << "say \"hi\"|q";
    // A quote opens quoting only at the start of a cell; elsewhere it is an ordinary character.
    QTest::newRow("quote inside a plain cell") << "5\" pipe\tb" << "5\" pipe|b";
    // A quote that is never closed is read as plain text, so the cell keeps the quote and the tab
    // and line end still split.
    QTest::newRow("quote never closed") << "\"open\tb\nc" << "\"open|b/c";
    // Text after a closing quote joins the cell unquoted: "a" followed by b gives ab.
    QTest::newRow("text after the closing quote") << "\"a\"b\tc" << "ab|c";
    QTest::newRow("empty") << "" << "";
}

void TestTabSeparated::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, lines);
    QCOMPARE(dump(parseTsv(text)), lines);
}

// The tab, CR LF and quotes must be quoted when written and the blanks around " blanks " kept, or
// parsing the text again would not give back each value unchanged.
void TestTabSeparated::writtenTextReadsBack()
{
    Sheet s;
    const QStringList awkward{"plain", "tab\there", "two\r\nlines", "\"quoted\"", "", " blanks "};
    for (int i = 0; i < awkward.size(); ++i)
        s.grid.setCell(i + 1, 1, awkward[i]);
    // Rows 1..6, real column 1 only, headed "Name".
    const QString text = gridToTsv(s.grid, {1, 2, 3, 4, 5, 6}, {1}, {"Name"});
    // Every line ends in CR LF, the last one too.
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    QList<QStringList> expected{{"Name"}};
    for (const QString &a : awkward)
        expected << QStringList{a};
    QCOMPARE(parseTsv(text), expected);
}

void TestTabSeparated::roundTripThreeRows()
{
    // Rows 4 and 6 are empty; row 5 holds "p" in column 1, "keep" in hidden column 2 and N in its
    // check box.
    Sheet s({"a/h1/Y/x", "b/h2/N/y\tz", "c/h3//", "", "p/keep/N/", ""});
    // Only the shown columns 1, 3 and 4 are copied, so hidden texts h1..h3 never reach the text.
    const QString text = gridToTsv(s.grid, {1, 2, 3}, s.columns, s.headers);
    QCOMPARE(text.section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("Name\tOn\tNote"));

    // Into rows 4..6: the header line is skipped, row 5 holds text, hidden cells stay.
    const TsvPaste paste = planTsvPaste(s.grid, 4, 1, text, s.columns, s.headers);
    QVERIFY(paste.ok());
    // The first line equals s.headers for the columns the paste starts at, so it is skipped and
    // not written as data.
    QVERIFY(paste.headerSkipped);
    // Only row 5 is in use, by its visible text "p"; rows 4 and 6 are empty.
    QCOMPARE(paste.rowsInUse, QList<int>{5});
    QCOMPARE(paste.linesCut + paste.cellsCut, 0);
    QCOMPARE(paste.firstRow, 4);
    // The three data lines land on rows 4, 5 and 6.
    QCOMPARE(paste.lastRow, 6);
    applyTsvPaste(s.grid, paste);
    // Hidden cells are not written: row 5 keeps "keep", and rows 4 and 6 keep their empty hidden
    // cell, while the other cells, empty ones included, are overwritten.
    QCOMPARE(s.rows(), QStringLiteral("a/h1/Y/x b/h2/N/y\tz c/h3// a//Y/x b/keep/N/y\tz c///"));
}

void TestTabSeparated::checkBoxValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");   // "?" not a check-box value
    for (const char *yes : {"Y", "y", "1", "true", "TRUE", " True "})
        QTest::newRow(yes) << yes << "Y";
    for (const char *no : {"N", "n", "0", "false", "False"})
        QTest::newRow(no) << no << "N";
    // Empty text stays empty rather than being refused.
    QTest::newRow("empty") << "" << "";
    // Only the listed forms are accepted; "yes" and other numbers give no value.
    for (const char *bad : {"yes", "X", "2", "-1", "Y N"})
        QTest::newRow(bad) << bad << "?";
}

void TestTabSeparated::checkBoxValues()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    const std::optional<QString> box = checkBoxFromText(text);
    QCOMPARE(box.value_or(QStringLiteral("?")), cell);

    // In a paste: written as Y/N, or nothing pasted and the line and column named.
    Sheet s({"", "q/h/N/r"});
    const TsvPaste paste = planTsvPaste(s.grid, 1, 1, "n\tY\tm\nv\t" + text + "\tw\n", s.columns, s.headers);
    if (cell == u"?") {
        QVERIFY(!paste.ok());
        QCOMPARE(paste.badLine, 2);
        QCOMPARE(paste.badColumn, 3);
        QCOMPARE(paste.badText, text);
        // A single refused value empties the whole plan, so the valid first line is not applied
        // either.
        QVERIFY(paste.cells.isEmpty());
        QVERIFY(paste.rowsInUse.isEmpty());
    } else {
        QVERIFY(paste.ok());
        applyTsvPaste(s.grid, paste);
        // The check box reads Y, N or stays empty, and hidden column 2 keeps "h".
        QCOMPARE(s.grid.cell(2, 3), cell);
        QCOMPARE(s.grid.cell(2, 2), QStringLiteral("h"));
    }
}

void TestTabSeparated::plan_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");   // rows 1..6 when applied
    QTest::addColumn<QString>("inUse");   // rows that hold text, "," joined
    QTest::addColumn<int>("linesCut");
    QTest::addColumn<int>("cellsCut");

    // Rows 1 and 6 have visible text, row 3 only a check box, and the rest are empty; hidden
    // column 2 holds "h" in rows 1 and 6.
    const QStringList filled{"a/h/Y/x", "", "//Y/", "", "", "f/h/N/"};
    QTest::newRow("one cell") << filled << 2 << 4 << "z" << "a/h/Y/x ///z //Y/ /// /// f/h/N/" << "" << 0 << 0;
    QTest::newRow("over a row in use") << filled << 1 << 4 << "z" << "a/h/Y/z /// //Y/ /// /// f/h/N/" << "1" << 0 << 0;
    QTest::newRow("check boxes do not make a row used")
        << filled << 3 << 1 << "k\tN" << "a/h/Y/x /// k//N/ /// /// f/h/N/" << "" << 0 << 0;
    QTest::newRow("stops at the last row")
        << filled << 5 << 1 << "1\n2\n3\n4\n" << "a/h/Y/x /// //Y/ /// 1/// 2/h/N/" << "6" << 2 << 0;
    QTest::newRow("wider than the columns to the right")
        << filled << 2 << 3 << "Y\tn\tcut\tcut\nN" << "a/h/Y/x //Y/n //N/ /// /// f/h/N/" << "" << 0 << 2;
    QTest::newRow("header line of the columns it fills")
        << filled << 2 << 3 << "On\tNote\nY\tv" << "a/h/Y/x //Y/v //Y/ /// /// f/h/N/" << "" << 0 << 0;
    QTest::newRow("header line with blanks and CR LF")
        << filled << 4 << 1 << " Name\tOn\tNote \r\nm\t1\tt\r\n" << "a/h/Y/x /// //Y/ m//Y/t /// f/h/N/" << "" << 0 << 0;
    QTest::newRow("one-column header line")
        << filled << 4 << 4 << "Note\nOn" << "a/h/Y/x /// //Y/ ///On /// f/h/N/" << "" << 0 << 0;
    QTest::newRow("header words not in their columns are data")
        << filled << 4 << 1 << "Note\tY\tName" << "a/h/Y/x /// //Y/ Note//Y/Name /// f/h/N/" << "" << 0 << 0;
    QTest::newRow("starting in a hidden column starts at the first shown")
        << filled << 2 << 2 << "q" << "a/h/Y/x q/// //Y/ /// /// f/h/N/" << "" << 0 << 0;
    QTest::newRow("ragged lines")
        << filled << 4 << 1 << "a\nb\t\tc\n\t0" << "a/h/Y/x /// //Y/ a/// b///c /h/N/" << "6" << 0 << 0;
}

void TestTabSeparated::plan()
{
    QFETCH(QStringList, rows);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(QString, inUse);
    QFETCH(int, linesCut);
    QFETCH(int, cellsCut);

    Sheet s(rows);
    // A snapshot taken before planning, to show that planning changes no cell.
    const QString untouched = s.rows();
    const TsvPaste paste = planTsvPaste(s.grid, row, col, text, s.columns, s.headers);
    QCOMPARE(s.rows(), untouched);   // planning writes nothing
    QVERIFY(paste.ok());
    QStringList used;
    for (int r : paste.rowsInUse)
        used << QString::number(r);
    QCOMPARE(used.join(u','), inUse);
    QCOMPARE(paste.linesCut, linesCut);
    QCOMPARE(paste.cellsCut, cellsCut);
    applyTsvPaste(s.grid, paste);
    QCOMPARE(s.rows(), after);
}

QTEST_APPLESS_MAIN(TestTabSeparated)
#include "tst_tabseparated.moc"
