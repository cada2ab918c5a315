// The BACnet access window on the offscreen platform: what ParGen.xml decides (address column,
// sheet, Position list), the editors, the row buttons, OK with its gap question, check and
// write, and files that are damaged, too long or cannot be written.

#include "Controls.h"
#include "TestDialogs.h"
#include "TestFiles.h"
#include "common/Globals.h"
#include "app/UKelmareFirmWare.h"
#include "bacnet/AccessTables.h"
#include "bacnet/UBACnetAccess.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace rv318;

namespace {

// Builds a ParGen.xml text. A null argument leaves its element out; by default the direction is 1
// and the channel count 512.
QByteArray parGen(const QByteArray &type, const QByteArray &direction = "1", const QByteArray &channels = "512")
{
    QByteArray xml = "<Par_Gen>";
    if (!type.isNull())
        xml += "<BACnet_Master_Type>" + type + "</BACnet_Master_Type>";
    if (!direction.isNull())
        xml += "<DMX_DMX>" + direction + "</DMX_DMX>";
    if (!channels.isNull())
        xml += "<DMX_Num_Channels>" + channels + "</DMX_Num_Channels>";
    return xml + "</Par_Gen><!--SW_VERSION = 1.000-->";
}

// A read row that passes the checks when `slave` is a valid key for the master type in use.
// `extra` adds attributes before the row is closed.
QByteArray readRow(const QByteArray &slave, const QByteArray &extra = {})
{
    return "<row Enable=\"Y\" IP_Address_Slave_ID=\"" + slave
         + "\" Object_Type=\"Analog Value\" Instance=\"3\" Property=\"Present Value (85)\" NumByte=\"4\" "
           "Enable_Destination=\"N\" Destination_Network=\"\" Destination_Length=\"\" Destination_Address=\"\" "
           "PollTime=\"1000\" MaxError=\"0\" Position=\"0\" StartBit=\"0\" Mnemonic=\"m\""
         + extra + "/>";
}

// Wraps the rows in both sections, read first, and ends with the version comment.
QByteArray accessFile(const QList<QByteArray> &readRows, const QList<QByteArray> &writeRows = {})
{
    QByteArray xml = "<BACnet_Master_Access><BACnet_Read>";
    for (const QByteArray &r : readRows)
        xml += r;
    xml += "</BACnet_Read><BACnet_Write>";
    for (const QByteArray &r : writeRows)
        xml += r;
    return xml + "</BACnet_Write></BACnet_Master_Access><!--SW_VERSION = 1.000-->";
}

// The `row` elements of a section of a saved file, as attribute lists.
QList<QMap<QString, QString>> savedRows(const QString &path, const char *section)
{
    QList<QMap<QString, QString>> rows;
    pugi::xml_document doc;
    // A file that does not parse gives no rows.
    if (!doc.load_file(path.toLocal8Bit().constData()))
        return rows;
    // Walks every child of the named section under the root element and takes each of its
    // attributes as text.
    for (pugi::xml_node n : doc.first_child().child(section).children()) {
        QMap<QString, QString> row;
        for (pugi::xml_attribute a : n.attributes())
            row.insert(QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
        rows << row;
    }
    return rows;
}

// Types `text` into a cell of a grid the way the model takes an edit (grid row, real column).
void typeCell(QTableView *view, int row, int col, const QString &text)
{
    // `row` is the 1-based grid row. The model leaves out grid row 0, so the model row is row - 1,
    // and setData must accept the text.
    QVERIFY(view->model()->setData(view->model()->index(row - 1, col), text));
}

// Chooses item `i` of a combo's list as a click in its popup does.
void pick(QComboBox *combo, int i)
{
    combo->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, so it is emitted here by hand, as a user's
    // pick would.
    emit combo->activated(i);
}

} // namespace

// Drives TFBACnetAccess through its controls. RecordingDialogs captures the errors, questions and
// infos it shows and supplies the answers to its questions.
class TestAccessWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void clientWidth_data();
    void clientWidth();
    void createdLayout();
    void masterTypeDecidesAddressColumn_data();
    void masterTypeDecidesAddressColumn();
    void directionShowsOneSheet_data();
    void directionShowsOneSheet();
    void positionListFollowsChannelCount_data();
    void positionListFollowsChannelCount();
    void editorsWriteCellTexts();
    void insertAndDeleteOnVisibleSheet();
    void okWithFailingRowWritesNothing_data();
    void okWithFailingRowWritesNothing();
    void okSavesWhatWasLoaded();
    void gapQuestion_data();
    void gapQuestion();
    void rowsBeyondTableToldAndNotSaved();
    void damagedFileKeepsWindowClosed_data();
    void damagedFileKeepsWindowClosed();
    void writeFailureKeepsWindowOpen();
    void mainWindowStep3();

private:
    // Each window a test creates shares these globals, whose file paths point into m_dir.
    Globals m_g;
    // A new folder is made before each test, so no test sees another test's files.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestAccessWindow::init()
{
    // QtTest calls init before every test function. openConfiguration points m_g's files at the
    // new folder, which has no ParGen.xml or access file until a test writes one.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(openConfiguration(m_g, m_dir->path()));
}

void TestAccessWindow::clientWidth_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("width");
    // Screens wider than 1270 get a width of 1305 and the rest get 1000; 1271 and 1270 sit on
    // either side of the boundary.
    QTest::newRow("1920") << 1920 << 1305;
    QTest::newRow("1271") << 1271 << 1305;
    QTest::newRow("1270") << 1270 << 1000;
    QTest::newRow("1024") << 1024 << 1000;
}

void TestAccessWindow::clientWidth()
{
    QFETCH(int, screen);
    QFETCH(int, width);
    QCOMPARE(TFBACnetAccess::clientWidthFor(screen), width);
}

void TestAccessWindow::createdLayout()
{
    TFBACnetAccess w(m_g);
    QCOMPARE(w.windowTitle(), QStringLiteral("Set BACnet Access"));
    // The window takes the width that clientWidthFor gives for the primary screen of the offscreen
    // platform.
    QCOMPARE(w.width(), TFBACnetAccess::clientWidthFor(QGuiApplication::primaryScreen()->geometry().width()));
    for (const char *name : {"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow", "Btn_Import_CSV"})
        QVERIFY2(control<QPushButton>(&w, name), name);
    QCOMPARE(control<QPushButton>(&w, "Btn_Import_CSV")->text(), QStringLiteral("Import EDE"));
    auto *pages = control<QTabWidget>(&w, "PageControl1");
    QCOMPARE(pages->tabText(0), QStringLiteral("BACnet Read"));
    QCOMPARE(pages->tabText(1), QStringLiteral("BACnet Write"));
    QTableView *read = control<QTableView>(&w, "ACG1");
    QTableView *write = control<QTableView>(&w, "ACG2");
    // The models keep all 20 and 24 real columns, and some are hidden only in the view. They show
    // 512 rows, grid rows 1 to 512.
    QCOMPARE(read->model()->columnCount(), 20);
    QCOMPARE(write->model()->columnCount(), 24);
    QCOMPARE(read->model()->rowCount(), 512);
    QCOMPARE(write->model()->rowCount(), 512);

    // "Channels" over the Position columns until the language changes; then "Position".
    QCOMPARE(read->model()->headerData(ReadCol::Position, Qt::Horizontal).toString(), QStringLiteral("Channels"));
    QCOMPARE(write->model()->headerData(WriteCol::Position, Qt::Horizontal).toString(), QStringLiteral("Channels"));
    // Text 606 is the read tab's title, and after Set_Lang the Position header becomes "Position".
    m_g.Lang_Table.setText(606, QStringLiteral("Lettura"));
    w.Set_Lang();
    QCOMPARE(pages->tabText(0), QStringLiteral("Lettura"));
    QCOMPARE(read->model()->headerData(ReadCol::Position, Qt::Horizontal).toString(), QStringLiteral("Position"));
    QCOMPARE(write->model()->headerData(WriteCol::Position, Qt::Horizontal).toString(), QStringLiteral("Position"));

    // The hidden columns of the form, whatever the master type.
    const QList<int> readHidden{ReadCol::Property, ReadCol::NByte, ReadCol::Start_Bit, ReadCol::Swap,
                                ReadCol::Convertion, ReadCol::Float_To_Int, ReadCol::Molt_Factor};
    // The same seven columns per sheet are hidden as soon as the window is built, before FormShow
    // reads any master type.
    for (int c = 0; c < ReadCol::Count; ++c)
        QCOMPARE(read->isColumnHidden(c), readHidden.contains(c));
    const QList<int> writeHidden{WriteCol::Property, WriteCol::NByte, WriteCol::Start_Bit, WriteCol::Swap,
                                 WriteCol::Convertion, WriteCol::Int_To_Float, WriteCol::Molt_Factor};
    for (int c = 0; c < WriteCol::Count; ++c)
        QCOMPARE(write->isColumnHidden(c), writeHidden.contains(c));
}

void TestAccessWindow::masterTypeDecidesAddressColumn_data()
{
    QTest::addColumn<QByteArray>("file");   // ParGen.xml; empty: none
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("header");    // of column 2; empty: hidden
    QTest::addColumn<bool>("told");         // message 657

    QTest::newRow("BACnet/IP") << parGen("0") << 0 << "IP Address" << false;
    QTest::newRow("MS/TP") << parGen("1") << 1 << "Slave ID" << false;
    QTest::newRow("third type") << parGen("2") << 2 << "" << false;
    // A type that is not a number falls back to 0 with no message. A missing element or a missing
    // ParGen.xml also falls back to 0 but shows the message asking for the type.
    QTest::newRow("not a number") << parGen("IP") << 0 << "IP Address" << false;
    QTest::newRow("no type element") << parGen(QByteArray()) << 0 << "IP Address" << true;
    QTest::newRow("no ParGen.xml") << QByteArray() << 0 << "IP Address" << true;
}

void TestAccessWindow::masterTypeDecidesAddressColumn()
{
    QFETCH(QByteArray, file);
    QFETCH(int, type);
    QFETCH(QString, header);
    QFETCH(bool, told);
    // An empty `file` writes nothing, and init's folder has no ParGen.xml.
    if (!file.isEmpty())
        writeFile(m_g.files.ParGen_Path, file);

    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    // FormShow reads ParGen.xml and the access file. It succeeds here, where each file is either
    // missing or well formed.
    QVERIFY(w.FormShow());
    QCOMPARE(w.App_BACnet_Type(), type);
    QCOMPARE(rec.errors, told ? QStringList{QStringLiteral("Select the BACnet Type in the \"Set Communication\" section")}
                              : QStringList{});
    for (const char *name : {"ACG1", "ACG2"}) {
        QTableView *view = control<QTableView>(&w, name);
        // Column 2, the address column, is hidden only under type 2; otherwise its header follows
        // the type. Column 3 stays shown in every case.
        QCOMPARE(view->isColumnHidden(2), header.isEmpty());
        if (!header.isEmpty())
            QCOMPARE(view->model()->headerData(2, Qt::Horizontal).toString(), header);
        QVERIFY(!view->isColumnHidden(3));
    }
}

void TestAccessWindow::directionShowsOneSheet_data()
{
    QTest::addColumn<QByteArray>("direction");  // null: no DMX_DMX element
    QTest::addColumn<bool>("readShown");
    // Direction 1 shows the read sheet and any other number the write sheet. A missing or
    // non-numeric direction shows the read sheet.
    QTest::newRow("out") << QByteArray("1") << true;
    QTest::newRow("in") << QByteArray("0") << false;
    QTest::newRow("other number") << QByteArray("2") << false;
    QTest::newRow("missing") << QByteArray() << true;
    QTest::newRow("not a number") << QByteArray("out") << true;
}

void TestAccessWindow::directionShowsOneSheet()
{
    QFETCH(QByteArray, direction);
    QFETCH(bool, readShown);
    writeFile(m_g.files.ParGen_Path, parGen("0", direction));

    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    auto *pages = control<QTabWidget>(&w, "PageControl1");
    // A showing after one with the other direction.
    pages->setCurrentIndex(readShown ? 1 : 0);
    // The current tab was first set to the sheet that is about to be hidden, so FormShow must also
    // move the current tab to the sheet it shows.
    QVERIFY(w.FormShow());
    QCOMPARE(pages->isTabVisible(0), readShown);
    QCOMPARE(pages->isTabVisible(1), !readShown);
    QCOMPARE(pages->currentIndex(), readShown ? 0 : 1);
    QCOMPARE(rec.errors, QStringList{});
}

void TestAccessWindow::positionListFollowsChannelCount_data()
{
    QTest::addColumn<QByteArray>("channels");  // null: no element
    QTest::addColumn<int>("offered");
    // A missing or non-numeric count offers 512 items, and zero or a negative count offers none.
    QTest::newRow("24") << QByteArray("24") << 24;
    QTest::newRow("missing") << QByteArray() << 512;
    QTest::newRow("not a number") << QByteArray("many") << 512;
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("-5") << QByteArray("-5") << 0;
    // A hand-edited count beyond a DMX universe offers the universe, not two billion items.
    QTest::newRow("2000000000") << QByteArray("2000000000") << 512;
}

void TestAccessWindow::positionListFollowsChannelCount()
{
    QFETCH(QByteArray, channels);
    QFETCH(int, offered);
    writeFile(m_g.files.ParGen_Path, parGen("0", "1", channels));

    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    // The window must be shown for edit to open an index widget.
    w.show();
    for (const auto &[name, col] : {std::pair{"ACG1", int(ReadCol::Position)}, std::pair{"ACG2", int(WriteCol::Position)}}) {
        QTableView *view = control<QTableView>(&w, name);
        // Model row 0 is grid row 1, and edit opens the combo as that cell's index widget.
        view->edit(view->model()->index(0, col));
        auto *combo = qobject_cast<QComboBox *>(view->indexWidget(view->model()->index(0, col)));
        QVERIFY2(combo, name);
        // The Position combo only lets an item be picked, not typed.
        QCOMPARE(combo->isEditable(), false);
        QCOMPARE(combo->count(), offered);
        if (offered > 0) {
            QCOMPARE(combo->itemText(0), QStringLiteral("0"));
            QCOMPARE(combo->itemText(offered - 1), QString::number(offered - 1));
        }
        // Picking an item is what the cell then holds.
        if (offered > 5)
            pick(combo, 5);
        // Picking item 5 puts "5" in the cell. With 5 items or fewer nothing is picked, and the
        // cell stays empty because no access file was written.
        QCOMPARE(w.tables().grid(name == QLatin1String("ACG1") ? AccessSection::Read : AccessSection::Write).cell(1, col),
                 offered > 5 ? QStringLiteral("5") : QString());
        // Runs pending events before the next sheet's editor is opened.
        QApplication::processEvents();
    }
}

void TestAccessWindow::editorsWriteCellTexts()
{
    writeFile(m_g.files.ParGen_Path, parGen("0"));
    // The row loads with Position 700, outside the 0..511 list, and with a hand-edited Enable "y".
    writeFile(m_g.files.BACnet_Master_Access_Path,
              accessFile({readRow("10.0.0.1")}).replace("Position=\"0\"", "Position=\"700\"").replace("Enable=\"Y\"", "Enable=\"y\""));
    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableView *view = control<QTableView>(&w, "ACG1");
    const TextGrid &t = w.tables().grid(AccessSection::Read);

    // A click on the check box toggles "N" and "Y"; a click beside it in the cell does not.
    const QRect box = view->visualRect(view->model()->index(0, ReadCol::En_Dest));
    // A click at the centre of the En_Dest cell hits the check box and toggles "N" to "Y" and
    // back. A click 2 pixels in from the cell's left edge misses the box and changes nothing.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(t.cell(1, ReadCol::En_Dest), QStringLiteral("Y"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(t.cell(1, ReadCol::En_Dest), QStringLiteral("N"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(box.left() + 2, box.center().y()));
    QCOMPARE(t.cell(1, ReadCol::En_Dest), QStringLiteral("N"));
    // A hand-edited "y" is neither state (the check passes over the row); Space makes it "Y".
    const QModelIndex enable = view->model()->index(0, ReadCol::Enable);
    // A text that is neither "Y" nor "N" shows as partly checked, with the raw text as its tool
    // tip.
    QCOMPARE(enable.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::PartiallyChecked);
    QCOMPARE(enable.data(Qt::ToolTipRole).toString(), QStringLiteral("y"));
    view->setCurrentIndex(enable);
    // Space on the current cell sets it to "Y", the checked state.
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(t.cell(1, ReadCol::Enable), QStringLiteral("Y"));
    QCOMPARE(enable.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);

    // The object type is free text with the short read list offered.
    view->setCurrentIndex(view->model()->index(0, ReadCol::Object_Type));
    // Object_Type opens an editable combo that offers five read types, and its edit text starts
    // from the cell.
    view->edit(view->currentIndex());
    auto *combo = qobject_cast<QComboBox *>(view->indexWidget(view->currentIndex()));
    QVERIFY(combo);
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), 5);
    QCOMPARE(combo->itemText(0), QStringLiteral("Analog Input"));
    QCOMPARE(combo->currentText(), QStringLiteral("Analog Value"));
    combo->setEditText(QStringLiteral("Binary Value"));
    // Moving the current index away closes the editor and commits its text to the grid.
    view->setCurrentIndex(view->model()->index(1, ReadCol::Instance)); // leaving the cell commits
    QApplication::processEvents();
    QCOMPARE(t.cell(1, ReadCol::Object_Type), QStringLiteral("Binary Value"));

    // A pick list leaves a text that is not in its list alone until an item is picked.
    view->setCurrentIndex(view->model()->index(0, ReadCol::Position));
    // Opening the Position editor and leaving without a pick keeps "700", although it is not in
    // the list.
    view->edit(view->currentIndex());
    view->setCurrentIndex(view->model()->index(1, ReadCol::Instance));
    QApplication::processEvents();
    QCOMPARE(t.cell(1, ReadCol::Position), QStringLiteral("700"));
    // D Len offers the lengths.
    view->setCurrentIndex(view->model()->index(0, ReadCol::D_Len));
    view->edit(view->currentIndex());
    combo = qobject_cast<QComboBox *>(view->indexWidget(view->currentIndex()));
    QVERIFY(combo);
    // The D_Len combo has eleven items: 1, 2, 6 and M1 to M8.
    QCOMPARE(combo->count(), 11);
    pick(combo, combo->findText(QStringLiteral("M3")));
    QApplication::processEvents();
    QCOMPARE(t.cell(1, ReadCol::D_Len), QStringLiteral("M3"));
    // The row number column cannot be edited.
    QVERIFY(!(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsEditable));
    // Model row 511 shows the number of grid row 512.
    QCOMPARE(view->model()->data(view->model()->index(511, 0)).toString(), QStringLiteral("512"));
}

void TestAccessWindow::insertAndDeleteOnVisibleSheet()
{
    // Direction in: the write sheet is the one on view.
    writeFile(m_g.files.ParGen_Path, parGen("1", "0"));
    // Three write rows with slaves 10 to 12 and mnemonics w1 to w3; the read rows keep their
    // mnemonic "m".
    QByteArray writeRows[3];
    for (int i = 0; i < 3; ++i)
        writeRows[i] = "<row Enable=\"Y\" IP_Address_Slave_ID=\"" + QByteArray::number(10 + i)
                     + "\" Object_Type=\"Analog Value\" Data_Type=\"Real\" Instance=\"1\" Priority=\"8\" "
                       "OnChange=\"Y\" OnTimer=\"N\" PollTime=\"0\" MaxError=\"0\" Position=\"0\" Mnemonic=\"w"
                     + QByteArray::number(i + 1) + "\"/>";
    writeFile(m_g.files.BACnet_Master_Access_Path,
              accessFile({readRow("1"), readRow("2")}, {writeRows[0], writeRows[1], writeRows[2]}));

    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    QTableView *view = control<QTableView>(&w, "ACG2");
    const TextGrid &t = w.tables().grid(AccessSection::Write);
    const TextGrid &r = w.tables().grid(AccessSection::Read);
    // Collects the mnemonics of grid rows 1 to 4 of the write sheet.
    auto mnemonics = [&t] {
        QStringList m;
        for (int row = 1; row <= 4; ++row)
            m << t.cell(row, WriteCol::Mnemonic);
        return m;
    };

    // Model row 1 is grid row 2. The insert puts a fresh row there and moves w2 and w3 down one
    // place.
    view->setCurrentIndex(view->model()->index(1, WriteCol::Instance)); // row 2
    control<QPushButton>(&w, "Btn_InsRow")->click();
    QCOMPARE(mnemonics(), (QStringList{"w1", "", "w2", "w3"}));
    QCOMPARE(t.cell(2, WriteCol::Enable), QStringLiteral("Y"));
    QCOMPARE(t.cell(2, 0), QStringLiteral("2"));
    // The row buttons act only on the sheet on view, here the write sheet.
    QCOMPARE(r.cell(2, ReadCol::Mnemonic), QStringLiteral("m")); // the hidden read sheet is untouched

    view->setCurrentIndex(view->model()->index(2, WriteCol::Instance)); // row 3
    // The first delete is answered No and changes nothing. The second is answered Yes, removes
    // grid row 3 (w2) and moves w3 up.
    rec.answers = {false, true};
    control<QPushButton>(&w, "Btn_DelRow")->click();
    QCOMPARE(mnemonics(), (QStringList{"w1", "", "w2", "w3"}));
    control<QPushButton>(&w, "Btn_DelRow")->click();
    QCOMPARE(mnemonics(), (QStringList{"w1", "", "w3", ""}));
    // Both questions name the grid row, 3.
    QCOMPARE(rec.questions, (QStringList{"Are you sure to delete the Row number 3", "Are you sure to delete the Row number 3"}));
    QCOMPARE(r.cell(2, ReadCol::Mnemonic), QStringLiteral("m"));
}

void TestAccessWindow::okWithFailingRowWritesNothing_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("table");        // "read" or "write"
    QTest::addColumn<int>("col");              // the cell typed into row 2
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // In each case row 1 passes and row 2 fails, so the message names row 2.
    QTest::newRow("Slave ID 255") << QByteArray("1") << "read" << int(ReadCol::IP_Address) << "255"
                                  << "Error in Read, row 2!! Slave ID must be between 0 and 254";
    QTest::newRow("Instance 4294967296") << QByteArray("0") << "read" << int(ReadCol::Instance) << "4294967296"
                                         << "Error in Read, row 2!! Instance must be between 0 and 4294967295";
    QTest::newRow("M form, no address") << QByteArray("0") << "read" << int(ReadCol::D_Len) << "M2"
                                        << "Error in Read, row 2!! Destination Address has too few bytes";
    QTest::newRow("expected data type") << QByteArray("0") << "write" << int(WriteCol::Object_Type)
                                        << "Positive Integer Value"
                                        << "Error in Write, row 2!! Data Type is not correct. Aspected Data Type is Unsigned Int";
    // Under type 2 the address is not checked, so "Analog Input" failing as an object type of the
    // write table is what is reported.
    QTest::newRow("input in write table") << QByteArray("2") << "write" << int(WriteCol::Object_Type) << "Analog Input"
                                          << "Error in Write, row 2!! Object Type is not correct. Select one from the list";
}

void TestAccessWindow::okWithFailingRowWritesNothing()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, table);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const bool read = table == QLatin1String("read");
    // Direction in for the write rows: the failing row is then on view.
    writeFile(m_g.files.ParGen_Path, parGen(type, read ? "1" : "0"));
    // A key that is valid for the type: an IP address for type 0 and Slave ID 7 otherwise, which
    // type 2 does not check.
    const QByteArray slave = type == "0" ? "10.0.0.1" : "7";
    const QByteArray writeRow = "<row Enable=\"Y\" IP_Address_Slave_ID=\"" + slave
                              + "\" Object_Type=\"Analog Output\" Data_Type=\"Real\" Instance=\"1\" Priority=\"8\" "
                                "Enable_Destination=\"N\" OnChange=\"Y\" OnTimer=\"N\" PollTime=\"0\" MaxError=\"0\" "
                                "Position=\"0\" Mnemonic=\"w\"/>";
    // Two identical rows in each section; row 2 is then edited.
    const QByteArray before = accessFile({readRow(slave), readRow(slave)}, {writeRow, writeRow});
    writeFile(m_g.files.BACnet_Master_Access_Path, before);

    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    QTableView *view = control<QTableView>(&w, read ? "ACG1" : "ACG2");
    // For the D_Len case the destination is turned on with network 5, so M2 with an empty address
    // is what fails.
    if (read && col == ReadCol::D_Len) {
        typeCell(view, 2, ReadCol::En_Dest, QStringLiteral("Y"));
        typeCell(view, 2, ReadCol::D_Net, QStringLiteral("5"));
    }
    typeCell(view, 2, col, text);
    // OK runs the checks before writing, and the first failure is shown as a single error.
    control<QPushButton>(&w, "Btn_OK")->click();

    QCOMPARE(rec.errors, QStringList{message});
    // The window is not accepted and the file keeps its bytes.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(readAll(m_g.files.BACnet_Master_Access_Path), before);
    // The failing row is the current one, and what was typed is still there.
    QCOMPARE(view->currentIndex().row(), 1);
    // The typed text is still in the grid.
    QCOMPARE(w.tables().grid(read ? AccessSection::Read : AccessSection::Write).cell(2, col), text);
}

void TestAccessWindow::okSavesWhatWasLoaded()
{
    // The sample configuration, written by this program: loading and saving changes no byte.
    const QString sample = QStringLiteral(RV318_FIXTURES "/../../../examples/demo-ip");
    // The sample folder is found relative to the fixtures folder.
    writeFile(m_g.files.ParGen_Path, readAll(sample + QStringLiteral("/ParGen.xml")));
    const QByteArray before = readAll(sample + QStringLiteral("/BACnet_Master_Access.xml"));
    QVERIFY(!before.isEmpty());
    writeFile(m_g.files.BACnet_Master_Access_Path, before);

    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    control<QPushButton>(&w, "Btn_OK")->click();
    QCOMPARE(rec.errors, QStringList{});
    QCOMPARE(rec.questions, QStringList{});
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // After OK, the file has the same bytes as the sample.
    QCOMPARE(readAll(m_g.files.BACnet_Master_Access_Path), before);

    // Cancel after edits writes nothing either.
    TFBACnetAccess again(m_g);
    // A second window on the same globals loads the file again. Cancel after an edit rejects and
    // writes nothing.
    QVERIFY(again.FormShow());
    typeCell(control<QTableView>(&again, "ACG1"), 1, ReadCol::Mnemonic, QStringLiteral("changed"));
    control<QPushButton>(&again, "Btn_Cancel")->click();
    QCOMPARE(again.result(), int(QDialog::Rejected));
    QCOMPARE(readAll(m_g.files.BACnet_Master_Access_Path), before);
}

void TestAccessWindow::gapQuestion_data()
{
    QTest::addColumn<bool>("closeGap");
    QTest::newRow("go back") << false;
    QTest::newRow("close the gap") << true;
}

void TestAccessWindow::gapQuestion()
{
    QFETCH(bool, closeGap);
    writeFile(m_g.files.ParGen_Path, parGen("0"));
    const QByteArray before = accessFile({readRow("10.0.0.1"), readRow("10.0.0.2"), readRow("10.0.0.3"),
                                          readRow("10.0.0.4"), readRow("10.0.0.5"), readRow("10.0.0.6")});
    writeFile(m_g.files.BACnet_Master_Access_Path, before);

    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    QTableView *view = control<QTableView>(&w, "ACG1");
    // The user clears the address of row 3: rows 4 to 6 would be lost on saving.
    typeCell(view, 3, ReadCol::IP_Address, QStringLiteral(" "));
    // The current cell is moved away, so the No case can show OK putting it back on the cell that
    // lacks a key.
    view->setCurrentIndex(view->model()->index(0, 1));
    // One answer, for the one question asked.
    rec.answers = {closeGap};
    control<QPushButton>(&w, "Btn_OK")->click();

    QCOMPARE(rec.questions.size(), 1);
    // The question names the sheet, the row, the address header and the number of rows in use
    // after it, 3; the single blank typed into row 3 counts as no address.
    QCOMPARE(rec.questions.first(),
             QStringLiteral("BACnet Read: row 3 has no IP Address, so the 3 rows in use after it would not be saved.\n\n"
                            "Yes: close the gap by moving those rows up (rows without IP Address are removed).\n"
                            "No: go back to the table."));
    QCOMPARE(rec.errors, QStringList{});
    if (!closeGap) {
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(readAll(m_g.files.BACnet_Master_Access_Path), before);
        // On No, nothing is written, the window is not accepted and the current cell is grid row
        // 3's address, model row 2.
        QCOMPARE(view->currentIndex(), view->model()->index(2, ReadCol::IP_Address));
        return;
    }
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const auto rows = savedRows(m_g.files.BACnet_Master_Access_Path, "BACnet_Read");
    QStringList slaves;
    for (const auto &row : rows)
        slaves << row.value(QStringLiteral("IP_Address_Slave_ID"));
    // On Yes, row 3 is removed, the rows after it move up, and the five keyed rows are saved in
    // order.
    QCOMPARE(slaves, (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.4", "10.0.0.5", "10.0.0.6"}));
}

void TestAccessWindow::rowsBeyondTableToldAndNotSaved()
{
    writeFile(m_g.files.ParGen_Path, parGen("1"));
    QList<QByteArray> rows;
    for (int i = 0; i < 515; ++i)
        rows << readRow(QByteArray::number(i % 255));
    writeFile(m_g.files.BACnet_Master_Access_Path, accessFile(rows));

    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    QCOMPARE(rec.infos.size(), 1);
    // One info message says the last 3 rows were not loaded and names the section and the file.
    QVERIFY2(rec.infos.first().contains(QStringLiteral("last 3 rows were not loaded")), qPrintable(rec.infos.first()));
    QVERIFY(rec.infos.first().contains(QStringLiteral("BACnet Read")));
    QVERIFY(rec.infos.first().contains(m_g.files.BACnet_Master_Access_Path));
    // Grid row 512 holds the file's 512th row, i = 511, whose Slave ID is 511 % 255 = 1.
    QCOMPARE(w.tables().grid(AccessSection::Read).cell(512, ReadCol::IP_Address), QStringLiteral("1"));
    control<QPushButton>(&w, "Btn_OK")->click();
    QCOMPARE(rec.errors, QStringList{});
    // OK saves only the 512 rows the table holds.
    QCOMPARE(savedRows(m_g.files.BACnet_Master_Access_Path, "BACnet_Read").size(), 512);
}

void TestAccessWindow::damagedFileKeepsWindowClosed_data()
{
    QTest::addColumn<bool>("damageParGen");
    QTest::newRow("BACnet_Master_Access.xml") << false;
    QTest::newRow("ParGen.xml") << true;
}

void TestAccessWindow::damagedFileKeepsWindowClosed()
{
    QFETCH(bool, damageParGen);
    const QByteArray good = accessFile({readRow("10.0.0.1")});
    const QByteArray broken = "<BACnet_Master_Access><BACnet_Read>\n" + readRow("10.0.0.1") + "<row Enable=\"Y\"";
    // The damaged ParGen.xml is also cut off after a newline; in each case the other file is well
    // formed.
    writeFile(m_g.files.ParGen_Path, damageParGen ? QByteArray("<Par_Gen>\n<BACnet_Master_Type>0") : parGen("0"));
    writeFile(m_g.files.BACnet_Master_Access_Path, damageParGen ? good : broken);
    const QString damaged = damageParGen ? m_g.files.ParGen_Path : m_g.files.BACnet_Master_Access_Path;

    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    QCOMPARE(w.exec(), int(QDialog::Rejected));
    QVERIFY(!w.isVisible());
    QCOMPARE(rec.errors.size(), 1);
    QVERIFY2(rec.errors.first().contains(damaged), qPrintable(rec.errors.first()));
    QVERIFY2(rec.errors.first().contains(QStringLiteral("line 2")), qPrintable(rec.errors.first()));
    // Even a direct OK writes nothing over a file that did not load.
    w.Btn_OKClick();
    // Calling the OK handler directly after the failed load still leaves the access file's bytes
    // as they were.
    QCOMPARE(readAll(m_g.files.BACnet_Master_Access_Path), damageParGen ? good : broken);
}

void TestAccessWindow::writeFailureKeepsWindowOpen()
{
    // A configuration path that is a file: nothing can be written below it.
    const QString confFile = m_dir->filePath(QStringLiteral("not-a-folder"));
    writeFile(confFile, "x");
    // Conf_Path is a file, so Set_Files derives paths below a file: ParGen.xml cannot be read and
    // the access file cannot be written.
    m_g.Conf_Path = confFile;
    m_g.Set_Files();

    RecordingDialogs rec;
    TFBACnetAccess w(m_g);
    QVERIFY(w.FormShow());
    QCOMPARE(rec.errors.size(), 1); // 657: no ParGen.xml
    // Clears that error so that only the write failure is counted.
    rec.clear();
    QTableView *ACG1 = control<QTableView>(&w, "ACG1");
    // A row that passes under the default type 0, so OK gets as far as writing.
    typeCell(ACG1, 1, ReadCol::IP_Address, QStringLiteral("10.0.0.1"));
    typeCell(ACG1, 1, ReadCol::Object_Type, QStringLiteral("Analog Value"));
    typeCell(ACG1, 1, ReadCol::Instance, QStringLiteral("1"));
    typeCell(ACG1, 1, ReadCol::Poll_Time, QStringLiteral("1"));
    typeCell(ACG1, 1, ReadCol::Max_Err, QStringLiteral("1"));
    control<QPushButton>(&w, "Btn_OK")->click();
    QCOMPARE(rec.errors.size(), 1);
    // The one error names the access file's path; the window stays open and the typed text
    // remains.
    QVERIFY2(rec.errors.first().contains(m_g.files.BACnet_Master_Access_Path), qPrintable(rec.errors.first()));
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(w.tables().grid(AccessSection::Read).cell(1, ReadCol::IP_Address), QStringLiteral("10.0.0.1"));
}

void TestAccessWindow::mainWindowStep3()
{
    RecordingDialogs rec;
    QTemporaryDir ws;
    // A workspace with project P, its bin folder and both files, and Kelmar.xml naming P as the
    // last project.
    QDir(ws.path()).mkpath(QStringLiteral("PROJECTS/P/bin"));
    writeFile(ws.filePath(QStringLiteral("PROJECTS/P/ParGen.xml")), parGen("1"));
    writeFile(ws.filePath(QStringLiteral("PROJECTS/P/BACnet_Master_Access.xml")), accessFile({readRow("7")}));
    writeFile(ws.filePath(QStringLiteral("Kelmar.xml")),
              "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>");
    Globals g;
    // The main window is built on that workspace and uses project P, as the Slave ID header and
    // the row checked below show.
    TFKelmareFirmWare main(g, ws.path());
    main.show();

    // The window is created once; every showing starts from the files.
    for (int showing = 0; showing < 2; ++showing) {
        QString opened, slave;
        // The click runs the modal window's event loop. This zero-delay timer fires inside it,
        // reads row 1's Slave ID, types "8" and cancels.
        QTimer::singleShot(0, [&] {
            QWidget *dlg = QApplication::activeModalWidget();
            QVERIFY(dlg);
            opened = dlg->objectName();
            QTableView *view = control<QTableView>(dlg, "ACG1");
            slave = view->model()->index(0, ReadCol::IP_Address).data().toString();
            QCOMPARE(view->model()->headerData(ReadCol::IP_Address, Qt::Horizontal).toString(), QStringLiteral("Slave ID"));
            view->model()->setData(view->model()->index(0, ReadCol::IP_Address), QStringLiteral("8"));
            control<QPushButton>(dlg, "Btn_Cancel")->click();
        });
        // The click returns only after the modal window has closed.
        control<QPushButton>(&main, "Btn_Set_BACnet_Access")->click();
        QCOMPARE(opened, QStringLiteral("TFBACnetAccess"));
        // Both showings read "7": the second showing reloads the file, and the first Cancel wrote
        // nothing.
        QCOMPARE(slave, QStringLiteral("7"));
    }
    // Only one TFBACnetAccess child exists after the two showings.
    QCOMPARE(main.findChildren<TFBACnetAccess *>().size(), 1);
    QCOMPARE(rec.errors, QStringList{});

    // A language change reaches the window: the Position column is "Position" again.
    main.Change_Language();
    // ACG1 is found under the main window, so the access window is its child. After
    // Change_Language its header reads "Position".
    QTableView *view = control<QTableView>(&main, "ACG1");
    QCOMPARE(view->model()->headerData(ReadCol::Position, Qt::Horizontal).toString(), QStringLiteral("Position"));
}

QTEST_MAIN(TestAccessWindow)
#include "tst_accesswindow.moc"
