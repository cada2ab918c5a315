// The access tables as texts: their layout, loading from and saving to the access file, the
// gap of empty-key rows, a file too long for the tables and a damaged one.
#include "TestFiles.h"
#include "bacnet/AccessChecks.h"
#include "bacnet/AccessTables.h"
#include "comm/ParGenFile.h"
#include "common/LangTable.h"
#include "compiler/Compiler.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace rv318;

namespace {

const auto Rd = AccessSection::Read;
const auto Wr = AccessSection::Write;

// A read row that passes the checks under master type 0; `n` goes into Instance and Mnemonic.
void fillReadRow(TextGrid &g, int row, int n)
{
    g.setCell(row, ReadCol::IP_Address, "10.0.0.1");
    g.setCell(row, ReadCol::Object_Type, "Analog Value");
    g.setCell(row, ReadCol::Instance, QString::number(n));
    // Property and Mnemonic both carry `n`, so a moved row can be told apart, in the hidden
    // Property column too.
    g.setCell(row, ReadCol::Property, QStringLiteral("Units (117) %1").arg(n));
    g.setCell(row, ReadCol::Poll_Time, "1000");
    // PollTime 1000 and MaxError 0 lie inside the checked ranges, so the row passes.
    g.setCell(row, ReadCol::Max_Err, "0");
    g.setCell(row, ReadCol::Mnemonic, QStringLiteral("m%1").arg(n));
}

} // namespace

class TestAccessTables : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void loadPutsTextsUnchanged();
    void roundTripKeepsEveryText();
    void savedTablesCompileAlike_data();
    void savedTablesCompileAlike();
    void gapIsFoundAndClosed();
    void masterType2KeysOnObjectType();
    void insertedRowIsChecked();
    void moreThan512Rows();
    void damagedOrMissingFile();
};

void TestAccessTables::layout()
{
    AccessTables t;
    // 513 grid rows: data rows 1 to 512 plus row 0, which the window's model does not show.
    QCOMPARE(t.ACG1.rowCount(), 513);
    QCOMPARE(t.ACG1.realColumnCount(), 20);
    QCOMPARE(t.ACG2.realColumnCount(), 24);
    // Shown: N Enable IP Type Instance EnDest DNet DLen DAdd Poll MaxErr Position Mnemonic.
    QCOMPARE(t.ACG1.colCount(), 13);
    QCOMPARE(t.ACG2.colCount(), 17);
    // Type 2 hides the address column, leaving 12 shown, and setting type 1 shows it again.
    t.setMasterType(2);
    QCOMPARE(t.ACG1.colCount(), 12);
    QVERIFY(t.ACG2.isHidden(WriteCol::IP_Address));
    t.setMasterType(1);
    QCOMPARE(t.ACG2.colCount(), 17);
    // Reset as the window shows it: number, Enable "Y", the rest empty.
    QCOMPARE(t.ACG2.cell(512, 0), QString("512"));
    QCOMPARE(t.ACG2.cell(512, WriteCol::Enable), QString("Y"));
    QCOMPARE(t.ACG2.cell(512, WriteCol::Change), QString());
    QCOMPARE(t.ACG1.editor(ReadCol::En_Dest), CellEditor::CheckBox);

    const LangTable lang;
    // The header of the address column follows the master type. The last flag chooses "Channels"
    // rather than "Position" for the Position column.
    QCOMPARE(accessHeaderText(lang, Rd, ReadCol::IP_Address, 1, false), QString("Slave ID"));
    QCOMPARE(accessHeaderText(lang, Wr, WriteCol::IP_Address, 0, false), QString("IP Address"));
    QCOMPARE(accessHeaderText(lang, Wr, WriteCol::Position, 0, true), QString("Channels"));
    QCOMPARE(accessHeaderText(lang, Wr, WriteCol::Position, 0, false), QString("Position"));
    // The Position list offers 0 to n-1 for n channels and nothing for 0. The D_Len list holds 1,
    // 2, 6 and M1 to M8.
    QCOMPARE(accessPickList(Rd, ReadCol::Position, 24).size(), 24);
    QCOMPARE(accessPickList(Rd, ReadCol::Position, 24).last(), QString("23"));
    QVERIFY(accessPickList(Wr, WriteCol::Position, 0).isEmpty());
    QCOMPARE(accessPickList(Wr, WriteCol::D_Len, 512).join(','), QString("1,2,6,M1,M2,M3,M4,M5,M6,M7,M8"));
    QCOMPARE(accessPickList(Wr, WriteCol::Data_Type, 512).size(), 13);
}

void TestAccessTables::loadPutsTextsUnchanged()
{
    AccessTables t;
    const AccessTablesLoad l = loadAccessTables(QStringLiteral(RV318_FIXTURES "/access_roundtrip.xml"), t);
    QVERIFY(l.load.ok());
    // The fixture fits in the table, so no read row is left out.
    QCOMPARE(l.fill.readNotLoaded, 0);
    const TextGrid &r = t.ACG1;
    // Each text arrives as the file holds it: a missing Enable becomes "Y", blanks are kept and
    // hidden columns are filled.
    QCOMPARE(r.cell(1, ReadCol::Enable), QString("Y"));                  // missing: "Y"
    QCOMPARE(r.cell(1, ReadCol::IP_Address), QString(" 192.168.0.15 ")); // untrimmed
    QCOMPARE(r.cell(1, ReadCol::Property), QString("Units (117)"));      // hidden column
    QCOMPARE(r.cell(1, ReadCol::NByte), QString("2"));
    QCOMPARE(r.cell(1, ReadCol::Start_Bit), QString("5"));
    QCOMPARE(r.cell(1, ReadCol::Mnemonic), QString::fromUtf8("hall é & <stairs>"));
    QCOMPARE(r.cell(2, ReadCol::Enable), QString("N"));
    // An attribute that is present but empty stays empty; only an absent one takes the default.
    QCOMPARE(r.cell(3, ReadCol::Enable), QString());                     // present and empty
    QCOMPARE(r.cell(4, ReadCol::IP_Address), QString());
    const TextGrid &w = t.ACG2;
    // Missing write attributes take the same defaults as in the file model: OnTimer "N" and
    // Enable_Destination "N".
    QCOMPARE(w.cell(1, WriteCol::Timer), QString("N"));                  // missing OnTimer
    QCOMPARE(w.cell(1, WriteCol::Change), QString("Y"));
    QCOMPARE(w.cell(1, WriteCol::En_Dest), QString("N"));
    QCOMPARE(w.cell(2, WriteCol::Mnemonic), QString("  padded  "));
    QCOMPARE(w.cell(2, WriteCol::Start_Bit), QString("7"));
}

void TestAccessTables::roundTripKeepsEveryText()
{
    const QString fixture = QStringLiteral(RV318_FIXTURES "/access_roundtrip.xml");
    AccessTables t;
    QVERIFY(loadAccessTables(fixture, t).load.ok());
    QTemporaryDir dir;
    const QString saved = dir.filePath("BACnet_Master_Access.xml");
    QVERIFY(saveAccessTables(saved, t, 0));

    // The file model alone, which writes what it read with the three fixed values.
    AccessFile direct;
    QVERIFY(direct.load(fixture).ok());
    const QString expected = dir.filePath("direct.xml");
    QVERIFY(direct.save(expected));
    // Saving the tables must give the same bytes as the file model's own load and save of the
    // fixture.
    QCOMPARE(readAll(saved), readAll(expected));

    const QByteArray bytes = readAll(saved);
    // The untrimmed address and a row with Enable "N" are written. The fixture's Property texts
    // and its StartBit 7 are replaced by the fixed values.
    QVERIFY(bytes.contains("IP_Address_Slave_ID=\" 192.168.0.15 \""));
    QVERIFY(bytes.contains("Enable=\"N\" IP_Address_Slave_ID=\"10.0.0.1\""));
    QVERIFY(!bytes.contains("Units (117)"));
    QVERIFY(!bytes.contains("Object Identifier (75)"));
    QVERIFY(!bytes.contains("StartBit=\"7\""));

    // Loading what was saved gives the same tables but for the three fixed columns.
    AccessTables again;
    QVERIFY(loadAccessTables(saved, again).load.ok());
    // Compares rows 1 to 3 cell by cell from column 1, skipping the three fixed columns, which
    // reload as the fixed values.
    for (int row = 1; row <= 3; ++row)
        for (int c = 1; c < ReadCol::Count; ++c) {
            if (c == ReadCol::Property || c == ReadCol::NByte || c == ReadCol::Start_Bit)
                continue;
            QCOMPARE(again.ACG1.cell(row, c), t.ACG1.cell(row, c));
        }
    QCOMPARE(again.ACG1.cell(1, ReadCol::Property), QString("Present Value (85)"));
    QCOMPARE(again.ACG2.cell(2, WriteCol::Start_Bit), QString("0"));
}

void TestAccessTables::savedTablesCompileAlike_data()
{
    QTest::addColumn<int>("masterType");
    QTest::addColumn<int>("dmxDirection");
    // Master types 0 and 1 run with both DMX directions, and type 2 only with direction 0.
    QTest::newRow("BACnet/IP, DMX out (read)") << 0 << 1;
    QTest::newRow("BACnet/IP, DMX in (write)") << 0 << 0;
    QTest::newRow("MS/TP, DMX out") << 1 << 1;
    QTest::newRow("MS/TP, DMX in") << 1 << 0;
    QTest::newRow("type 2, DMX in") << 2 << 0;
}

void TestAccessTables::savedTablesCompileAlike()
{
    QFETCH(int, masterType);
    QFETCH(int, dmxDirection);
    QTemporaryDir dir;
    const QString parGen = dir.filePath("ParGen.xml");
    ParGenValues v;
    v.BACnet_Master_Type = masterType;
    v.DMX_DMX = dmxDirection;
    // The same ParGen.xml feeds both compiles, so only the access file differs between them.
    QVERIFY(writeParGen(parGen, v));
    const QString loaded = QStringLiteral(RV318_FIXTURES "/access_compile.xml");
    const QString saved = dir.filePath("BACnet_Master_Access.xml");
    const QString dmx = dir.filePath("DMX_Default_Values.xml");

    AccessTables t;
    QVERIFY(loadAccessTables(loaded, t).load.ok());
    t.setMasterType(masterType);
    // saveAccessTables gets the same master type the tables were set to.
    QVERIFY(saveAccessTables(saved, t, masterType));

    auto compiler = std::make_unique<Compiler>();
    // One compiler compiles the fixture and then the saved file. Bank 2 is copied before the
    // second compile replaces it.
    const CompileResult a = compiler->Compile_All({parGen, loaded, dmx});
    QVERIFY(a.ok);
    const QByteArray bankA = compiler->bank2Bytes();
    const CompileResult b = compiler->Compile_All({parGen, saved, dmx});
    QVERIFY(b.ok);
    // Requiring at least two records keeps the comparison from passing on empty output.
    QVERIFY(a.recordCount >= 2);
    QCOMPARE(b.recordCount, a.recordCount);
    // Equal record counts and bank 2 bytes show that, for this fixture, the saved tables compile
    // the same as the file they were loaded from, fixed columns included.
    QCOMPARE(compiler->bank2Bytes().toHex(' '), bankA.toHex(' '));
}

void TestAccessTables::gapIsFoundAndClosed()
{
    AccessTables t;
    TextGrid &g = t.ACG1;
    for (const int row : {1, 2, 3, 5, 7})
        fillReadRow(g, row, row);
    // Text only in Mnemonic gives no key, so row 4 counts as empty to the gap search.
    g.setCell(4, ReadCol::Mnemonic, "typed, no address"); // no key: not in use
    g.setCell(5, ReadCol::Instance, "-1");               // fails, but after the gap

    // Rows 1 to 3 have keys, so row 4 is the first empty row. Rows 5 and 7 have keys after it, so
    // 2 rows would be dropped; the empty row 6 is not counted.
    const AccessGap gap = findAccessGap(g, 0);
    QCOMPARE(gap.firstEmptyRow, 4);
    QCOMPARE(gap.rowsDropped, 2);
    // Check and save stop at the same row: row 5 is neither checked nor written.
    QVERIFY(Controllo_dati(t, 0).ok());
    QCOMPARE(accessFileFromTables(t, 0).readRows.size(), 3);

    // Closing the gap removes the mnemonic-only row 4 and moves rows 5 and 7 up to 4 and 5. That
    // leaves 5 keyed rows, which is the number returned.
    QCOMPARE(closeAccessGap(g, 0), 5);
    QVERIFY(!findAccessGap(g, 0).any());
    QCOMPARE(findAccessGap(g, 0).firstEmptyRow, 6);
    QCOMPARE(g.cell(4, ReadCol::Mnemonic), QString("m5"));
    QCOMPARE(g.cell(4, ReadCol::Property), QString("Units (117) 5")); // hidden texts move too
    QCOMPARE(g.cell(5, ReadCol::Mnemonic), QString("m7"));
    QCOMPARE(g.cell(6, ReadCol::Mnemonic), QString());
    // The rows left empty are reset to fresh rows, with Enable "Y" and their number in column 0.
    QCOMPARE(g.cell(7, ReadCol::Enable), QString("Y"));
    QCOMPARE(g.cell(7, 0), QString("7"));
    // Now the check sees the moved row, at its new number, and the file would hold five rows.
    const AccessCheck c = Controllo_dati(t, 0);
    // The moved row now fails on its Instance at its new number, 4, and all five rows would be
    // saved.
    QCOMPARE(c.row, 4);
    QCOMPARE(c.column, int(ReadCol::Instance));
    QCOMPARE(accessFileFromTables(t, 0).readRows.size(), 5);

    // A full table has no gap.
    AccessTables full;
    for (int row = 1; row <= Access_Data_Rows; ++row)
        fillReadRow(full.ACG1, row, row);
    // firstEmptyRow 0 means no empty row was found, and every one of the Access_Data_Rows rows is
    // saved.
    QCOMPARE(findAccessGap(full.ACG1, 0).firstEmptyRow, 0);
    QCOMPARE(accessFileFromTables(full, 0).readRows.size(), Access_Data_Rows);
}

void TestAccessTables::masterType2KeysOnObjectType()
{
    AccessTables t;
    TextGrid &g = t.ACG2;
    g.setCell(1, WriteCol::Object_Type, "Analog Value");
    g.setCell(1, WriteCol::Data_Type, "Real");
    g.setCell(1, WriteCol::Instance, "1");
    g.setCell(1, WriteCol::Priority, "1");
    g.setCell(1, WriteCol::Max_Err, "0");
    g.setCell(2, WriteCol::IP_Address, "10.0.0.9"); // an address but no object type
    g.setCell(3, WriteCol::Object_Type, "Analog Value");
    // Under type 2 the key is Object_Type. Row 1 is saved, row 2 has only an address and ends the
    // table, and row 3 after it would be dropped.
    QCOMPARE(accessFileFromTables(t, 2).writeRows.size(), 1);
    QCOMPARE(findAccessGap(g, 2).rowsDropped, 1);
    // Under type 0 the key is the address. Row 1 has none, so nothing is saved and row 2 is the
    // one dropped; row 3 has no address and is not counted.
    QCOMPARE(accessFileFromTables(t, 0).writeRows.size(), 0); // under type 0 row 1 has no key
    QCOMPARE(findAccessGap(g, 0).firstEmptyRow, 1);
    QCOMPARE(findAccessGap(g, 0).rowsDropped, 1);
}

void TestAccessTables::insertedRowIsChecked()
{
    AccessTables t;
    TextGrid &g = t.ACG1;
    fillReadRow(g, 1, 1);
    fillReadRow(g, 512, 512);
    // Inserting at row 1 moves every row down one place, and what was in row 512 falls off the
    // end.
    insertAccessRow(g, 1);
    QCOMPARE(g.cell(2, ReadCol::Mnemonic), QString("m1"));
    QCOMPARE(g.cell(512, ReadCol::Mnemonic), QString()); // pushed out of the table
    // The user types into the inserted row: it is enabled, so the check sees what the compile uses.
    QCOMPARE(g.cell(1, ReadCol::Enable), QString("Y"));
    // The inserted row is a fresh row, with Enable "Y" and its number, so once it gets an address
    // it is checked.
    QCOMPARE(g.cell(1, 0), QString("1"));
    // 300 is above 255 in one part of the address, so the check fails at row 1.
    g.setCell(1, ReadCol::IP_Address, "10.0.0.300");
    QCOMPARE(Controllo_dati(t, 0).row, 1);

    // Deleting row 1 moves the rows up and adds a fresh row 512 whose hidden cells are empty.
    deleteAccessRow(g, 1);
    QCOMPARE(g.cell(1, ReadCol::Mnemonic), QString("m1"));
    QCOMPARE(g.cell(512, ReadCol::Enable), QString("Y"));
    QCOMPARE(g.cell(512, ReadCol::Property), QString());
}

void TestAccessTables::moreThan512Rows()
{
    QByteArray xml = "<BACnet_Master_Access><BACnet_Read>";
    // 515 read rows with only an address and a Mnemonic. The table holds 512 rows, so 3 are not
    // loaded.
    for (int i = 1; i <= 515; ++i)
        xml += QStringLiteral("<row IP_Address_Slave_ID=\"10.0.0.1\" Mnemonic=\"%1\"/>").arg(i).toUtf8();
    xml += "</BACnet_Read><BACnet_Write><row IP_Address_Slave_ID=\"1\"/></BACnet_Write></BACnet_Master_Access>";
    QTemporaryDir dir;
    const QString path = dir.filePath("BACnet_Master_Access.xml");
    QVERIFY(put(path, xml));

    AccessTables t;
    const AccessTablesLoad l = loadAccessTables(path, t);
    QVERIFY(l.load.ok());
    QCOMPARE(l.fill.readNotLoaded, 3);
    QCOMPARE(l.fill.writeNotLoaded, 0);
    // Grid row 512 holds the file's 512th row.
    QCOMPARE(t.ACG1.cell(512, ReadCol::Mnemonic), QString("512"));
    // Saving does not need the rows to pass the checks. It writes only the 512 rows held, and the
    // write section is not affected.
    QVERIFY(saveAccessTables(path, t, 0));
    AccessFile back;
    QVERIFY(back.load(path).ok());
    QCOMPARE(back.readRows.size(), 512);
    QCOMPARE(back.writeRows.size(), 1);
}

void TestAccessTables::damagedOrMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("BACnet_Master_Access.xml");
    const QByteArray damaged = "<BACnet_Master_Access>\n<BACnet_Read><row Enable=\"Y\"\n</BACnet_Master_Access>";
    QVERIFY(put(path, damaged));

    AccessTables t;
    fillReadRow(t.ACG1, 1, 1);
    const AccessTablesLoad l = loadAccessTables(path, t);
    QCOMPARE(l.load.status, XmlLoad::Malformed);
    QVERIFY(l.load.line >= 2);
    QVERIFY(l.load.column > 0);
    QVERIFY(l.load.describe(path).contains(path));
    // On a failed load the tables are reset instead of being left half filled, and the file is
    // left as it was.
    QCOMPARE(t.ACG1.cell(1, ReadCol::IP_Address), QString()); // reset, nothing half-loaded
    QCOMPARE(readAll(path), damaged);

    fillReadRow(t.ACG1, 1, 1);
    // A missing file also resets the tables: row 1 is fresh again, with Enable "Y" and no address.
    QCOMPARE(loadAccessTables(dir.filePath("none.xml"), t).load.status, XmlLoad::Missing);
    QCOMPARE(t.ACG1.cell(1, ReadCol::IP_Address), QString());
    QCOMPARE(t.ACG1.cell(1, ReadCol::Enable), QString("Y"));
}

QTEST_GUILESS_MAIN(TestAccessTables)
#include "tst_accesstables.moc"
