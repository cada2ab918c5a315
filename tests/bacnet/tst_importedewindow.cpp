// The EDE import window on the offscreen platform: the real file in its grid, the Write check
// refused for a read-only object, the header double click, Select All, the address check by
// master type, and files with nothing to show or that cannot be read.
#include "TestDialogs.h"
#include "common/Globals.h"
#include "bacnet/UImportEDEFile.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace rv318;

namespace {

const QString RealFile = QStringLiteral(RV318_FIXTURES "/EDE_2_2_example_EDE.csv");
// Column numbers in the grid's model; column 0 holds the row number "N".
enum { ColImport = 1, ColRead = 2, ColWrite = 3, ColName = 4, ColType = 5, ColInstance = 6, ColDescription = 7,
       ColCommandable = 8, ColReadSwap = 9, ColWriteSwap = 10 };

// The grid is looked up by its object name "ACG".
QTableView *grid(TFImportEDEFile &w) { return w.findChild<QTableView *>(QStringLiteral("ACG")); }

QString cell(TFImportEDEFile &w, int row, int col)
{
    // These helpers count rows from 1, and the model counts from 0.
    const QModelIndex i = grid(w)->model()->index(row - 1, col);
    const QVariant check = i.data(Qt::CheckStateRole);
    // A cell with a check state reads as "Y" or "N", and any other cell as its display text.
    if (check.isValid())
        return check.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N");
    return i.data().toString();
}

// One column from row 1 down, as "YNY...".
QString column(TFImportEDEFile &w, int col)
{
    QString s;
    for (int r = 1; r <= grid(w)->model()->rowCount(); ++r)
        s += cell(w, r, col);
    return s;
}

// A click on the check box of a cell, through the view and its delegate.
void clickBox(TFImportEDEFile &w, int row, int col)
{
    QTableView *view = grid(w);
    const QModelIndex i = view->model()->index(row - 1, col);
    // scrollTo comes first so that visualRect gives a point inside the viewport, even for rows
    // below the visible part.
    view->scrollTo(i);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
}

void doubleClickHeader(TFImportEDEFile &w, int col)
{
    QHeaderView *header = grid(w)->horizontalHeader();
    // The middle of the section, in header viewport coordinates.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failing QVERIFY here returns only from this helper, and the caller goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestImportEdeWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheFile();
    void writeRefusedForReadOnlyObject();
    void headerDoubleClickAndSelectAll();
    void addressCheck_data();
    void addressCheck();
    void nothingToShow();
    void textsTakenOnceAtCreation();
};

void TestImportEdeWindow::showsTheFile()
{
    Globals g;
    TFImportEDEFile w(g);
    // The size is set at creation, before any file is shown.
    QCOMPARE(w.size(), QSize(880, 337));
    w.EDE_File = RealFile;
    // FormShow loads EDE_File into the grid and returns true when it could.
    QVERIFY(w.FormShow());
    w.show();
    // Waits until the window is exposed, so mouse clicks reach the view.
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QAbstractItemModel *m = grid(w)->model();
    // Eleven columns: the ten in the enum plus the row number.
    QCOMPARE(m->columnCount(), 11);
    QStringList headers;
    for (int c = 0; c < 11; ++c)
        headers << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{"N", "Import", "Read", "Write", "Name", "Object Type", "Instance", "Description",
                                   "Commandable", "Read Swap", "Write Swap"}));
    // Six rows, because the fixture's two device objects are not listed.
    QCOMPARE(m->rowCount(), 6);
    QCOMPARE(cell(w, 1, 0), QStringLiteral("1"));
    QCOMPARE(cell(w, 1, ColName), QStringLiteral("RoomTemperature"));
    QCOMPARE(cell(w, 5, ColType), QStringLiteral("14"));
    QCOMPARE(cell(w, 2, ColInstance), QStringLiteral("1234"));
    QCOMPARE(cell(w, 3, ColDescription), QStringLiteral("Raw Value Damper"));
    QCOMPARE(column(w, ColImport), QStringLiteral("YYYYYY"));
    QCOMPARE(column(w, ColRead), QStringLiteral("YYYYYY"));
    // Write starts checked only where Commandable is.
    QCOMPARE(column(w, ColWrite), QStringLiteral("NYNNNN"));
    QCOMPARE(column(w, ColCommandable), QStringLiteral("NYNNNN"));
    QCOMPARE(column(w, ColReadSwap), QStringLiteral("NNNNNN"));
    // Commandable cannot be changed by a click.
    clickBox(w, 1, ColCommandable);
    QCOMPARE(cell(w, 1, ColCommandable), QStringLiteral("N"));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("L_Objects"))->text(),
             QStringLiteral("6 objects; 2 of other types not listed"));
    QVERIFY(!w.findChild<QWidget *>(QStringLiteral("CB_Modbus_Reg_Integrity"))->isVisible());
}

void TestImportEdeWindow::writeRefusedForReadOnlyObject()
{
    // RecordingDialogs collects error texts in `errors` instead of showing them.
    RecordingDialogs dialogs;
    Globals g;
    TFImportEDEFile w(g);
    w.EDE_File = RealFile;
    QVERIFY(w.FormShow());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Row 4 (a Binary Input) is read only.
    clickBox(w, 4, ColWrite);
    // The row number in the text is the grid row, counted from 1.
    QCOMPARE(dialogs.errors, QStringList{"Error line 4!! The Variable is only in read"});
    QCOMPARE(cell(w, 4, ColWrite), QStringLiteral("N"));
    // Grid row 4 is index 3 of List_EDE_Var, so the refused click changed neither the view nor the
    // data.
    QVERIFY(!w.List_EDE_Var().at(3).write);
    // Row 2 (commandable) can be written or not.
    clickBox(w, 2, ColWrite);
    QCOMPARE(cell(w, 2, ColWrite), QStringLiteral("N"));
    clickBox(w, 2, ColWrite);
    QCOMPARE(cell(w, 2, ColWrite), QStringLiteral("Y"));
    // Any object can stop being read or imported.
    clickBox(w, 4, ColRead);
    clickBox(w, 5, ColImport);
    QVERIFY(!w.List_EDE_Var().at(3).read);
    QVERIFY(!w.List_EDE_Var().at(4).import);
    // Clearing Read or Import raised no error.
    QCOMPARE(dialogs.errors.size(), 1);
}

void TestImportEdeWindow::headerDoubleClickAndSelectAll()
{
    Globals g;
    TFImportEDEFile w(g);
    w.EDE_File = RealFile;
    QVERIFY(w.FormShow());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Row 1 shows "N": every object's Read Swap becomes yes; again, all no.
    clickBox(w, 3, ColReadSwap);
    // The column is NNYNNN before the double click, so the result follows row 1 and not the
    // majority.
    doubleClickHeader(w, ColReadSwap);
    QCOMPARE(column(w, ColReadSwap), QStringLiteral("YYYYYY"));
    doubleClickHeader(w, ColReadSwap);
    QCOMPARE(column(w, ColReadSwap), QStringLiteral("NNNNNN"));
    // Row 1 shows "Y": all no.
    clickBox(w, 1, ColWriteSwap);
    // Row 1 is now Y while the rest stay N.
    doubleClickHeader(w, ColWriteSwap);
    QCOMPARE(column(w, ColWriteSwap), QStringLiteral("NNNNNN"));
    // Other headers do nothing.
    doubleClickHeader(w, ColRead);
    QCOMPARE(column(w, ColRead), QStringLiteral("YYYYYY"));

    clickBox(w, 2, ColImport);
    clickBox(w, 6, ColImport);
    QCOMPARE(column(w, ColImport), QStringLiteral("YNYYYN"));
    // Select All sets each Import check, Unselect All clears them, and both changes reach
    // List_EDE_Var.
    w.findChild<QPushButton *>(QStringLiteral("Btn_Select_All"))->click();
    QCOMPARE(column(w, ColImport), QStringLiteral("YYYYYY"));
    w.findChild<QPushButton *>(QStringLiteral("Btn_Unselect_All"))->click();
    QCOMPARE(column(w, ColImport), QStringLiteral("NNNNNN"));
    for (const TBACnet_Var &v : w.List_EDE_Var())
        QVERIFY(!v.import);
}

void TestImportEdeWindow::addressCheck_data()
{
    QTest::addColumn<int>("masterType");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error");

    const QString ip = QStringLiteral("Error!! IP Address is not correct");
    const QString id = QStringLiteral("Error!! Slave ID must be between 0 and 254");
    QTest::newRow("IP") << 0 << "192.168.1.20" << "";
    QTest::newRow("IP out of range") << 0 << "192.168.1.300" << ip;
    QTest::newRow("IP empty") << 0 << "" << ip;
    // The address is not trimmed before the check.
    QTest::newRow("IP with a blank") << 0 << " 192.168.1.20" << ip;
    QTest::newRow("MS/TP 254") << 1 << "254" << "";
    QTest::newRow("MS/TP 0") << 1 << "0" << "";
    // Slave IDs 0 to 254 pass; 255, -1 and "12a" fail.
    QTest::newRow("MS/TP 255") << 1 << "255" << id;
    QTest::newRow("MS/TP -1") << 1 << "-1" << id;
    QTest::newRow("MS/TP not a number") << 1 << "12a" << id;
    QTest::newRow("MS/TP untrimmed") << 1 << "12 " << id;
    // Under master type 2 no check is made, even for an empty address.
    QTest::newRow("type 2: no check") << 2 << "" << "";
}

void TestImportEdeWindow::addressCheck()
{
    QFETCH(int, masterType);
    QFETCH(QString, address);
    QFETCH(QString, error);
    RecordingDialogs dialogs;
    Globals g;
    TFImportEDEFile w(g);
    w.EDE_File = RealFile;
    // Set before FormShow.
    w.App_BACnet_Type = masterType;
    QVERIFY(w.FormShow());
    w.show();
    w.findChild<QLineEdit *>(QStringLiteral("E_ID_IP"))->setText(address);
    // A refused address shows the error and leaves the window open with result Rejected. A good
    // address accepts and hides the window.
    w.findChild<QPushButton *>(QStringLiteral("Btn_OK"))->click();
    QCOMPARE(dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(w.result(), error.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(w.isVisible(), !error.isEmpty());
    // address() gives the text as typed, refused or not.
    QCOMPARE(w.address(), address);
}

void TestImportEdeWindow::nothingToShow()
{
    RecordingDialogs dialogs;
    QTemporaryDir dir;
    Globals g;
    TFImportEDEFile w(g);
    auto *label = w.findChild<QLabel *>(QStringLiteral("L_Objects"));

    const QString noMandatory = dir.filePath("plain.csv");
    writeFile(noMandatory, "a;b;c\n1;2;3\n4;5;6\n7;8;9\n\n\n\n\nx;1;n;0;1;d\n");
    w.EDE_File = noMandatory;
    QVERIFY(w.FormShow());
    // The grid still shows one row, with empty cells.
    QCOMPARE(grid(w)->model()->rowCount(), 1);
    QCOMPARE(cell(w, 1, ColName), QString());
    QVERIFY(label->text().contains("mandatory"));
    QVERIFY(!w.findChild<QPushButton *>(QStringLiteral("Btn_Select_All"))->isEnabled());

    const QString devicesOnly = dir.filePath("devices.csv");
    // The one object is a device (type 8), which is dropped.
    writeFile(devicesOnly, "1\n2\n3\n4\n5\n6\n#mandatory\nt\nk;1;dev;8;1;d\n");
    w.EDE_File = devicesOnly;
    QVERIFY(w.FormShow());
    QCOMPARE(grid(w)->model()->rowCount(), 1);
    QVERIFY(label->text().startsWith("No object of a type the gateway reads or writes"));
    // OK with nothing listed closes and adds nothing.
    w.findChild<QLineEdit *>(QStringLiteral("E_ID_IP"))->setText("10.0.0.1");
    // Called directly, the OK handler accepts with a good IP and adds nothing.
    w.Btn_OKClick();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(w.List_EDE_Var().isEmpty());
    QVERIFY(dialogs.errors.isEmpty());

    // A folder or a missing file: the window says which and does not open.
    for (const QString &path : {dir.path(), dir.filePath("missing.csv")}) {
        // exec() returns Rejected after one error, whose text holds the path with native
        // separators.
        dialogs.clear();
        w.EDE_File = path;
        QCOMPARE(w.exec(), int(QDialog::Rejected));
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(dialogs.errors.first()));
        QVERIFY(w.List_EDE_Var().isEmpty());
    }
}

void TestImportEdeWindow::textsTakenOnceAtCreation()
{
    Globals g;
    // Texts 700 and 718 become the title and the Select All caption, as the checks below show.
    g.Lang_Table.setText(700, QStringLiteral("EDE importieren"));
    g.Lang_Table.setText(718, QStringLiteral("Alle"));
    TFImportEDEFile w(g);
    // A change after creation does not reach the window title.
    g.Lang_Table.setText(700, QStringLiteral("later"));
    QCOMPARE(w.windowTitle(), QStringLiteral("EDE importieren"));
    QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("Btn_Select_All"))->text(), QStringLiteral("Alle"));
    // Messages are read when they are shown.
    RecordingDialogs dialogs;
    // Text 717 is changed after creation and still shows, so messages are looked up when they are
    // raised.
    g.Lang_Table.setText(717, QStringLiteral("ID!"));
    // Master type 1 with an empty address fails the slave ID check.
    w.App_BACnet_Type = 1;
    w.Btn_OKClick();
    QCOMPARE(dialogs.errors, QStringList{"ID!"});
}

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(TestImportEdeWindow)
#include "tst_importedewindow.moc"
