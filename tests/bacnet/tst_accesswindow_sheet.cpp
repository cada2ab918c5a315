// Copy, paste, undo and redo in the access window on the offscreen platform, driven by real
// key presses and the system clipboard: rows copied and pasted elsewhere, texts as spreadsheets
// write them, the overwrite question, the last row, check-box values, and every kind of change
// undone and redone.
#include "Controls.h"
#include "TestDialogs.h"
#include "TestFileDialogs.h"
#include "TestFiles.h"
#include "bacnet/AccessTables.h"
#include "bacnet/UBACnetAccess.h"
#include "common/Globals.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace rv318;

namespace {

QByteArray readRow(int i)
{
    const QByteArray n = QByteArray::number(i);
    return "<row Enable=\"" + QByteArray(i % 2 ? "Y" : "N") + "\" IP_Address_Slave_ID=\"10.0.0." + n
         + "\" Object_Type=\"Analog Value\" Instance=\"" + n + "\" Property=\"Present Value (85)\" NumByte=\"4\" "
           "Enable_Destination=\"Y\" Destination_Network=\"5\" Destination_Length=\"M2\" Destination_Address=\"1, 2\" "
           "PollTime=\"1000\" MaxError=\"0\" Position=\"" + QByteArray::number(4 * i) + "\" StartBit=\"0\" "
           "Mnemonic=\"tab&#9;here &quot;" + n + "&quot;\"/>";
}

// Puts rows 1 to readRows into the read section and leaves the write section empty; readRows 0
// leaves the read section empty too.
QByteArray accessFile(int readRows)
{
    QByteArray rows;
    for (int i = 1; i <= readRows; ++i)
        rows += readRow(i);
    return "<BACnet_Master_Access><BACnet_Read>" + rows
         + "</BACnet_Read><BACnet_Write/></BACnet_Master_Access><!--SW_VERSION = 1.000-->";
}

// The cells of a grid row in the given columns.
QStringList cells(const TextGrid &g, int row, const QList<int> &cols)
{
    QStringList out;
    for (int c : cols)
        out << g.cell(row, c);
    return out;
}

// Takes every real column, hidden ones included, so comparisons also see cells the view does not
// show.
QStringList wholeRow(const TextGrid &g, int row)
{
    QStringList out;
    for (int c = 0; c < g.realColumnCount(); ++c)
        out << g.cell(row, c);
    return out;
}

// Walks only a's row count and compares each whole row; rows that only b has are not looked at.
bool sameGrid(const TextGrid &a, const TextGrid &b)
{
    for (int r = 0; r < a.rowCount(); ++r)
        if (wholeRow(a, r) != wholeRow(b, r))
            return false;
    return true;
}

// Uses the first key combination bound to the standard key, so Copy and Paste arrive as the
// keystroke a user would press.
void press(QWidget *w, QKeySequence::StandardKey key)
{
    const QKeyCombination k = QKeySequence(key)[0];
    QTest::keyClick(w, k.key(), k.keyboardModifiers());
}

} // namespace

// init gives each test a fresh temporary configuration and cleanup drops the window and the dialog
// recorder; open must run before the cell helpers, which work through m_view.
class TestAccessWindowSheet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copyRowsAndPasteElsewhere();
    void pasteSpreadsheetText_data();
    void pasteSpreadsheetText();
    void copyBlockWithoutHeader();
    void undoDeleteAndInsert();
    void undoEdits();
    void undoImport();

private:
    // Opens the window over `readRows` rows, shown and active.
    void open(int readRows);
    // Rows are 1-based as the window numbers them, so one is subtracted for the model index;
    // scrolling first brings a far row such as 20 into the viewport before its rect is taken.
    QRect cellRect(int row, int col) const;
    // Clicks the middle of the cell; with Shift the click extends the selection from the current
    // cell.
    void click(int row, int col, Qt::KeyboardModifiers mods = {});
    // Makes a cell current as the arrow keys do (a click would toggle a check box).
    void go(int row, int col);

    // Owns the temporary directory that holds the configuration; it is replaced on each init.
    std::unique_ptr<QTemporaryDir> m_dir;
    Globals m_g;
    // Records the questions, errors and informations shown, and answers questions from its answers
    // list.
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<TFBACnetAccess> m_w;
    // Not owned: it points into m_w and is only valid after open.
    QTableView *m_view = nullptr;
};

void TestAccessWindowSheet::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The configuration has to open in the fresh directory before any file path in m_g is used.
    QVERIFY(openConfiguration(m_g, m_dir->path()));
    m_g.EDE_File_Path = m_g.Conf_Path;
    writeFile(m_g.files.ParGen_Path, "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><DMX_DMX>1</DMX_DMX>"
                                     "<DMX_Num_Channels>512</DMX_Num_Channels></Par_Gen>");
    m_dialogs = std::make_unique<RecordingDialogs>();
    // Clears the clipboard so text left by an earlier test cannot be pasted.
    QGuiApplication::clipboard()->clear();
}

void TestAccessWindowSheet::cleanup()
{
    // The window goes before the dialog recorder it may still report to.
    m_w.reset();
    m_dialogs.reset();
}

void TestAccessWindowSheet::open(int readRows)
{
    // The file is written before the window is built, because FormShow reads it.
    writeFile(m_g.files.BACnet_Master_Access_Path, accessFile(readRows));
    m_w = std::make_unique<TFBACnetAccess>(m_g);
    QVERIFY(m_w->FormShow());
    m_w->show();
    // The window has to be active, or the key shortcuts sent later would not reach it.
    QApplication::setActiveWindow(m_w.get());
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    m_view = control<QTableView>(m_w.get(), "ACG1");
    m_view->setFocus();
}

QRect TestAccessWindowSheet::cellRect(int row, int col) const
{
    const QModelIndex i = m_view->model()->index(row - 1, col);
    m_view->scrollTo(i);
    return m_view->visualRect(i);
}

void TestAccessWindowSheet::click(int row, int col, Qt::KeyboardModifiers mods)
{
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, mods, cellRect(row, col).center());
}

void TestAccessWindowSheet::go(int row, int col)
{
    m_view->setCurrentIndex(m_view->model()->index(row - 1, col));
}

void TestAccessWindowSheet::copyRowsAndPasteElsewhere()
{
    open(3);
    // Walks the visible columns from column 1 on; these are the cells a copy carries and a paste
    // writes.
    const TextGrid &g = m_w->tables().ACG1;
    QList<int> shown;
    for (int c = 1; c < g.realColumnCount(); ++c)
        if (!m_view->isColumnHidden(c))
            shown << c;
    // A hidden cell in a target row is kept.
    QVERIFY(m_view->model()->setData(m_view->model()->index(20 - 1, ReadCol::Swap), "Y"));

    // Rows 1..3 by their row numbers, Ctrl+C.
    click(1, ReadCol::N);
    // A Shift-click on row 3's N cell extends the selection from row 1 to three whole rows.
    click(3, ReadCol::N, Qt::ShiftModifier);
    press(m_view, QKeySequence::Copy);
    // The copied text ends in CR LF, so splitting three rows plus a header gives five parts, the
    // last one empty.
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 5);   // header, three rows, the end of the last line
    QCOMPARE(lines[0], QStringLiteral("Enable\tIP Address\tObject Type\tInstance\tEn Dest\tD Net\tD Len\tD Add\t"
                                      "Poll Time\tMax Err\tChannels\tMnemonic"));
    // Row 2 shows Enable N because 2 is even, and Channels 8 from Position 4*2. Its Mnemonic is
    // quoted because it holds a tab, and its inner quotes are doubled.
    QCOMPARE(lines[2], QStringLiteral("N\t10.0.0.2\tAnalog Value\t2\tY\t5\tM2\t1, 2\t1000\t0\t8\t\"tab\there \"\"2\"\"\""));

    // Into rows 19..21 (empty: no question); the block pasted is selected.
    go(19, ReadCol::Enable);
    // Rows 19 to 21 are empty, so the paste asks nothing.
    press(m_view, QKeySequence::Paste);
    QCOMPARE(m_dialogs->questions, QStringList());
    QCOMPARE(m_dialogs->infos, QStringList());
    for (int k = 0; k < 3; ++k)
        QCOMPARE(cells(g, 19 + k, shown), cells(g, 1 + k, shown));
    // Property is not among the copied columns, so row 19 keeps its empty cell even though row 1
    // has a value.
    QCOMPARE(g.cell(19, ReadCol::Property), QString());
    QCOMPARE(g.cell(20, ReadCol::Swap), QStringLiteral("Y"));
    // The block pasted is selected from its top-left cell, which is why the selected count is 3
    // rows times the visible columns.
    QCOMPARE(m_view->currentIndex().row() + 1, 19);
    QCOMPARE(m_view->selectionModel()->selectedIndexes().size(), 3 * shown.size());

    // One undo takes the whole paste back, redo brings it again.
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    // After the undo, row 19 matches row 22, a row nothing touched.
    QCOMPARE(cells(g, 19, shown), cells(g, 22, shown));
    QCOMPARE(g.cell(20, ReadCol::Swap), QStringLiteral("Y"));
    QTest::keyClick(m_view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(cells(g, 21, shown), cells(g, 3, shown));
    // Ctrl+Shift+Z is also redo; after the one redo there is nothing left, so row 21 stays as it
    // is.
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);   // nothing left to redo
    QCOMPARE(cells(g, 21, shown), cells(g, 3, shown));
}

void TestAccessWindowSheet::pasteSpreadsheetText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("mnemonics");   // Mnemonic of the rows from `row` on, 3 of them, "|" joined
    QTest::addColumn<QString>("message");     // question, error or information; empty: none
    QTest::addColumn<bool>("pasted");

    // Nine tabs leave Object Type through Channels empty, so %1 lands in Mnemonic, the tenth cell
    // after the IP.
    const QString tail = QStringLiteral("\t\t\t\t\t\t\t\t\t");   // Object Type .. Channels empty
    const QString line = "Y\t10.1.1.1\t" + tail + "%1";
    // The trailing empty line adds no row, so row 32 keeps its empty Mnemonic.
    QTest::newRow("CR LF and a trailing empty line") << line.arg("a") + "\r\n" + line.arg("b") + "\r\n\r\n" << 30
                                                     << QList<bool>{} << "a|b|" << "" << true;
    // A quoted cell keeps its CR LF, and "q""" becomes q".
    QTest::newRow("quoted cells") << line.arg("\"x\r\ny\"") + "\n" + line.arg("\"q\"\"\"") << 30 << QList<bool>{}
                                  << "x\r\ny|q\"|" << "" << true;
    // Rows 2 and 3 already hold data, so the paste asks first; the answer No keeps their
    // Mnemonics.
    QTest::newRow("overwrite answered No") << line.arg("a") + "\n" + line.arg("b") << 2 << QList<bool>{false}
                                           << "tab\there \"2\"|tab\there \"3\"|"
                                           << "Row Already used. Do you want to overwrite the values?" << false;
    QTest::newRow("overwrite answered Yes") << line.arg("a") + "\n" + line.arg("b") << 2 << QList<bool>{true}
                                            << "a|b|" << "Row Already used. Do you want to overwrite the values?" << true;
    // Starting at 511, only rows 511 and 512 take lines; the two lines left over are reported, and
    // the test reads nothing past row 512.
    QTest::newRow("past row 512") << line.arg("a") + "\n" + line.arg("b") + "\n" + line.arg("c") + "\n"
                                         + line.arg("d") << 511 << QList<bool>{}
                                  << "a|b|" << "The last 2 lines of the text did not fit below row 512 and were not pasted." << true;
    QTest::newRow("check box value") << line.arg("a") + "\nmaybe\t10.1.1.2" << 30 << QList<bool>{} << "||"
                                     << "Nothing was pasted: line 2 of the text holds \"maybe\" for the column Enable, "
                                        "which takes only Y or N (also 1 or 0, true or false)." << false;
    // The two extra cells after Mnemonic are dropped; the rest of the line is still pasted.
    QTest::newRow("wider than the table") << line.arg("a") + "\tx\ty" << 30 << QList<bool>{} << "a||"
                                          << "The text is wider than the table: up to 2 cells of a line beyond the "
                                             "column Mnemonic were not pasted." << true;
}

void TestAccessWindowSheet::pasteSpreadsheetText()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, mnemonics);
    QFETCH(QString, message);
    QFETCH(bool, pasted);

    open(3);
    const TextGrid &g = m_w->tables().ACG1;
    const TextGrid before = g;
    m_dialogs->answers = answers;
    QGuiApplication::clipboard()->setText(text);
    go(row, ReadCol::Enable);
    press(m_view, QKeySequence::Paste);

    // All three kinds of message together must come to exactly the one expected, or to none.
    const QStringList said = m_dialogs->questions + m_dialogs->errors + m_dialogs->infos;
    QCOMPARE(said, message.isEmpty() ? QStringList() : QStringList{message});
    // Rows past 512 read as empty strings; for row 511, row 513 gives "".
    const int last = std::min(row + 2, 512);
    QStringList got;
    for (int r = row; r <= row + 2; ++r)
        got << (r <= last ? g.cell(r, ReadCol::Mnemonic) : QString());
    QCOMPARE(got.join(u'|'), mnemonics);
    // Nothing pasted leaves every cell as it was; a paste is taken back by one undo.
    QCOMPARE(!sameGrid(g, before), pasted);
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(sameGrid(g, before));
}

void TestAccessWindowSheet::copyBlockWithoutHeader()
{
    open(3);
    click(2, ReadCol::Instance);
    click(3, ReadCol::D_Net, Qt::ShiftModifier);
    press(m_view, QKeySequence::Copy);
    // A block that is not made of whole rows copies without a header. Instance through D Net of
    // rows 2 and 3 gives three cells per line, each line ending in CR LF.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2\tY\t5\r\n3\tY\t5\r\n"));
    // The tables' context menu offers the same.
    QStringList menu;
    // The view's actions make up the context menu; their texts are checked in order.
    for (const QAction *a : m_view->actions())
        menu << a->text();
    QCOMPARE(menu, (QStringList{"Copy", "Paste", "Undo", "Redo"}));
}

void TestAccessWindowSheet::undoDeleteAndInsert()
{
    open(3);
    const TextGrid &g = m_w->tables().ACG1;
    // Set before the snapshot, so undoing the delete has to bring back this cell as well.
    QVERIFY(m_view->model()->setData(m_view->model()->index(2 - 1, ReadCol::Molt_Factor), "2.5"));
    const TextGrid before = g;
    // One Yes is queued for any question that comes up.
    m_dialogs->answers = {true};

    go(2, ReadCol::Mnemonic);
    control<QPushButton>(m_w.get(), "Btn_DelRow")->click();
    // Deleting row 2 moves row 3 up, so the cell now holds Instance 3.
    QCOMPARE(g.cell(2, ReadCol::Instance), QStringLiteral("3"));
    go(1, ReadCol::Mnemonic);
    control<QPushButton>(m_w.get(), "Btn_InsRow")->click();
    QCOMPARE(g.cell(1, ReadCol::Instance), QString());

    // The focus is on the button the user pressed: the keys still reach the window.
    QTest::keyClick(control<QPushButton>(m_w.get(), "Btn_InsRow"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_view->currentIndex().row() + 1, 1);
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(sameGrid(g, before));
    QCOMPARE(g.cell(2, ReadCol::Molt_Factor), QStringLiteral("2.5"));
    // Undoing the delete puts the current cell back on the deleted row.
    QCOMPARE(m_view->currentIndex().row() + 1, 2);
    QTest::keyClick(m_view, Qt::Key_Y, Qt::ControlModifier);
    // The single redo repeats the first action, the delete, so row 2 again shows Instance 3.
    QCOMPARE(g.cell(2, ReadCol::Instance), QStringLiteral("3"));
}

void TestAccessWindowSheet::undoEdits()
{
    open(3);
    const TextGrid &g = m_w->tables().ACG1;
    const TextGrid before = g;

    go(1, ReadCol::Instance);
    // The first '7' opens the editor with that key and the second adds to it, giving "77".
    QTest::keyClick(m_view, '7');   // opens the cell's editor with the key
    QTest::keyClick(QApplication::focusWidget(), '7');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();   // the editor commits through a queued call
    QCOMPARE(g.cell(1, ReadCol::Instance), QStringLiteral("77"));
    go(2, ReadCol::Enable);
    // Space toggles the check box; row 2 starts at N because 2 is even.
    QTest::keyClick(m_view, Qt::Key_Space);
    QCOMPARE(g.cell(2, ReadCol::Enable), QStringLiteral("Y"));

    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(g.cell(2, ReadCol::Enable), QStringLiteral("N"));
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(sameGrid(g, before));
    // Undo moves the current cell back to the edited column.
    QCOMPARE(m_view->currentIndex().column(), int(ReadCol::Instance));

    // A new edit after an undo: nothing left to redo.
    QTest::keyClick(m_view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(g.cell(1, ReadCol::Instance), QStringLiteral("77"));
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    // A new toggle after the undo clears the redo history, so the following Ctrl+Y leaves Instance
    // at "1".
    go(3, ReadCol::Enable);
    QTest::keyClick(m_view, Qt::Key_Space);
    QTest::keyClick(m_view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(g.cell(1, ReadCol::Instance), QStringLiteral("1"));

    // Each showing starts a new history.
    QVERIFY(m_w->FormShow());
    const TextGrid loaded = g;
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(sameGrid(g, loaded));

    // An edit still open when the window goes away.
    QTest::keyClick(m_view, '5');
    m_w.reset();
}

void TestAccessWindowSheet::undoImport()
{
    // With two rows loaded, the imported rows start at row 3.
    open(2);
    RecordingFileDialogs files;
    const TextGrid read = m_w->tables().ACG1;
    const TextGrid write = m_w->tables().ACG2;

    files.answers << fixture("EDE_2_2_example_EDE.csv");
    // Runs once the import dialog's modal loop is going: it enters the IP and presses OK, and only
    // then does the button click below return.
    QTimer::singleShot(0, [] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w && w->objectName() == u"TFImportEDEFile");
        w->findChild<QLineEdit *>(QStringLiteral("E_ID_IP"))->setText(QStringLiteral("192.168.1.77"));
        w->findChild<QPushButton *>(QStringLiteral("Btn_OK"))->click();
    });
    control<QPushButton>(m_w.get(), "Btn_Import_CSV")->click();
    // Reactivates the main window so the undo keys reach it after the modal dialog has closed.
    QApplication::setActiveWindow(m_w.get());
    QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    QCOMPARE(m_w->tables().ACG1.cell(3, ReadCol::IP_Address), QStringLiteral("192.168.1.77"));
    const TextGrid readImported = m_w->tables().ACG1;
    const TextGrid writeImported = m_w->tables().ACG2;
    QVERIFY(!sameGrid(writeImported, write));

    // One undo removes exactly the rows added to both tables.
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(sameGrid(m_w->tables().ACG1, read));
    QVERIFY(sameGrid(m_w->tables().ACG2, write));
    // After the undo, the current row is the first imported row.
    QCOMPARE(m_view->currentIndex().row() + 1, 3);
    QTest::keyClick(m_view, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(sameGrid(m_w->tables().ACG1, readImported));
    QVERIFY(sameGrid(m_w->tables().ACG2, writeImported));
}

QTEST_MAIN(TestAccessWindowSheet)
#include "tst_accesswindow_sheet.moc"
