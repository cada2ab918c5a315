// Appending EDE objects to the access tables: which rows, which positions, every cell of an
// added row, and a table that fills up.
#include "bacnet/AccessTables.h"
#include "bacnet/EdeImport.h"

#include <QtTest>
#include <memory>

using namespace rv318;

namespace {

// Short names for the two sections, which pick Read or Write column numbers below.
const auto Rd = AccessSection::Read;
const auto Wr = AccessSection::Write;

// Objects of the given type codes, named O1, O2, ... with instances 101, 102, ...; a code
// followed by "r" is read only, by "w" written only, by "-" neither (but imported), by "x"
// not imported.
QList<TBACnet_Var> objects(const QStringList &specs)
{
    QByteArray file = "1\n2\n3\n4\n5\n6\n#mandatory\ntitles\n";
    for (qsizetype i = 0; i < specs.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        // chopped drops the flag letter, so "2r" writes type 2. The instance is "10" + n (101,
        // 102, …) and the description "D" + n. Fifteen ';' put "v" in column 16 and leave column
        // 10 empty, so commandable comes from the type.
        file += "k;1;O" + n + ";" + specs.at(i).toLatin1().chopped(specs.at(i).back().isDigit() ? 0 : 1) + ";10" + n
              + ";D" + n + ";;;;;;;;;;v\n";
    }
    // Objects come back in file order, so vars[i] belongs to specs[i] only when no type was
    // dropped. append() checks the count.
    QList<TBACnet_Var> vars = parseEde(file).List_EDE_Var;
    for (qsizetype i = 0; i < specs.size(); ++i) {
        // A flag changes only the one field it names; commandable and the rest keep what parseEde
        // set.
        const QChar flag = specs.at(i).back();
        TBACnet_Var &v = vars[i];
        if (flag == u'r')
            v.write = false;
        if (flag == u'w')
            v.read = false;
        if (flag == u'-')
            v.read = v.write = false;
        if (flag == u'x')
            v.import = false;
    }
    return vars;
}

// Rows of a table from row 1 as "address@position+nbyte[:object type]" (address "" when empty),
// "." for a free row: "10.0.0.1@0+4,.,10.0.0.1@10+4:Large Analog Value".
void setRows(TextGrid &g, AccessSection s, const QString &rows, int masterType)
{
    // An empty string leaves the table as it is.
    if (rows.isEmpty())
        return;
    const QStringList list = rows.split(u',');
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString &r = list.at(i);
        if (r == u".")
            continue;
        // For "a@4+4:Large Analog Value" this gives address "a", position "4" and NByte "4", and
        // below Object Type "Large Analog Value". A "." is skipped but still uses up its row
        // number.
        const QString address = r.section(u'@', 0, 0);
        const QString pos = r.section(u'@', 1).section(u'+', 0, 0);
        const QString nbyte = r.section(u'+', 1).section(u':', 0, 0);
        const int row = int(i) + 1;
        if (r.contains(u':'))
            g.setCell(row, ReadCol::Object_Type, r.section(u':', 1));
        g.setCell(row, ReadCol::IP_Address, address);
        // Under master type 2 each given row gets an Object Type, overwriting one given after ':'.
        if (masterType == 2)
            g.setCell(row, ReadCol::Object_Type, QStringLiteral("Analog Value"));
        g.setCell(row, s == Rd ? int(ReadCol::Position) : int(WriteCol::Position), pos);
        g.setCell(row, s == Rd ? int(ReadCol::NByte) : int(WriteCol::NByte), nbyte);
        // The mnemonic "kept" lets append() see afterwards that a taken row was not written over.
        g.setCell(row, s == Rd ? int(ReadCol::Mnemonic) : int(WriteCol::Mnemonic), QStringLiteral("kept"));
    }
}

// What an import added to a table, from the cells: "row:position:nbyte:object type:instance".
QString added(const EdeTableAppend &t, const TextGrid &g, AccessSection s)
{
    QStringList parts;
    // Reads the cells back instead of taking EdeAddedRow's word, so the expected text shows what
    // the table really holds.
    for (const EdeAddedRow &r : t.rows) {
        parts << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(r.row)
                     .arg(g.cell(r.row, s == Rd ? int(ReadCol::Position) : int(WriteCol::Position)))
                     .arg(g.cell(r.row, s == Rd ? int(ReadCol::NByte) : int(WriteCol::NByte)))
                     .arg(g.cell(r.row, ReadCol::Object_Type))
                     .arg(g.cell(r.row, s == Rd ? int(ReadCol::Instance) : int(WriteCol::Instance)));
    }
    return parts.join(u' ');
}

} // namespace

class TestEdeImport : public QObject {
    Q_OBJECT
private slots:
    void append_data();
    void append();
    void cellsOfAddedRows();
    void fullTable();
};

void TestEdeImport::append_data()
{
    // Each row holds the master type, the existing read and write rows in setRows() form, the
    // object specs, and the expected added() text of each table.
    QTest::addColumn<int>("masterType");
    QTest::addColumn<QString>("readRows");
    QTest::addColumn<QString>("writeRows");
    QTest::addColumn<QStringList>("specs");
    QTest::addColumn<QString>("readAdded");
    QTest::addColumn<QString>("writeAdded");

    // Positions run on by NByte: Analog Input 0+4=4, Binary Input 4+1=5, and the Large Analog
    // Value takes 8. Only type 46 is commandable, so only it goes to the write table.
    QTest::newRow("empty table: AI, BI, LAV")
        << 0 << "" << "" << QStringList{"0", "3", "46"}
        << "1:0:4:Analog Input:101 2:4:1:Binary Input:102 3:5:8:Large Analog Value:103"
        << "1:0:8:Large Analog Value:103";   // the one of them that is commandable
    // The next position follows the highest end, 10+4=14, not the gap between 4 and 10. Row 3 is
    // the first free row.
    QTest::newRow("after positions 0 and 10")
        << 0 << "10.0.0.1@0+4,10.0.0.1@10+4" << "" << QStringList{"2r"} << "3:14:4:Analog Value:101" << "";
    // As read back from the file, where NByte is always "4": the value still takes 8 channels.
    QTest::newRow("after a saved Large Analog Value")
        << 0 << "a@0+4,a@4+4:Large Analog Value" << "" << QStringList{"2r"} << "3:12:4:Analog Value:101" << "";
    // Each table counts its own positions. Reads go on after 0+4 and writes after 20+4=24. The
    // read-only "0" skips the write table, and the write-only "4w" skips the read table.
    QTest::newRow("read and write at once")
        << 0 << "a@0+4" << "b@20+4" << QStringList{"2", "0", "5", "4w"}
        << "2:4:4:Analog Value:101 3:8:4:Analog Input:102 4:12:1:Binary Value:103"
        << "2:24:4:Analog Value:101 3:28:1:Binary Value:103 4:29:1:Binary Output:104";
    // "2-" and "2x" go to neither table, so object 3 takes row 1 of both.
    QTest::newRow("neither read nor write, not imported")
        << 0 << "" << "" << QStringList{"2-", "2x", "1"} << "1:0:4:Analog Output:103" << "1:0:4:Analog Output:103";
    // Each position is the previous one plus its NByte: 0+999=999, 999+2=1001, 1001+2=1003.
    QTest::newRow("bit strings and life safety")
        << 0 << "" << "" << QStringList{"39r", "21r", "22r", "13r"}
        << "1:0:999:BitString Value:101 2:999:2:Life Safety Point:102 3:1001:2:Life Safety Zone:103 "
           "4:1003:4:Multi-State Input:104"
        << "";
    // Taken rows are never written over: the free rows between them are filled first.
    QTest::newRow("gaps are filled, rows after them kept")
        << 0 << "a@0+4,.,b@8+4,.,." << "" << QStringList{"0", "0", "0"}
        << "2:12:4:Analog Input:101 4:16:4:Analog Input:102 5:20:4:Analog Input:103" << "";
    // Rows with position "x" or -5, or with NByte -1, move the position on by nothing; only 6+4=10
    // counts. Rows 1 to 4 stay taken, so the object goes to row 5.
    QTest::newRow("position not a number or negative")
        << 1 << "1@x+4,2@-5+4,3@40+-1,4@6+4" << "" << QStringList{"0"} << "5:10:4:Analog Input:101" << "";
    // Under master type 1 a row without an address is free, and its 100+4 is not counted. The
    // object takes row 1 at position 0.
    QTest::newRow("rows without an address under master type 1 are free")
        << 1 << "@100+4" << "" << QStringList{"0"} << "1:0:4:Analog Input:101" << "";
    // Under master type 2 a row is kept by its Object Type, with or without an address.
    QTest::newRow("master type 2: rows kept by Object Type")
        << 2 << "@0+4,@4+4" << "" << QStringList{"0"} << "3:8:4:Analog Input:101" << "";
}

void TestEdeImport::append()
{
    QFETCH(int, masterType);
    QFETCH(QString, readRows);
    QFETCH(QString, writeRows);
    QFETCH(QStringList, specs);
    QFETCH(QString, readAdded);
    QFETCH(QString, writeAdded);

    auto tables = std::make_unique<AccessTables>();
    setRows(tables->ACG1, Rd, readRows, masterType);
    setRows(tables->ACG2, Wr, writeRows, masterType);
    const QList<TBACnet_Var> vars = objects(specs);
    // A dropped object would shift each vars[i] against its spec, so the counts must match.
    QCOMPARE(vars.size(), specs.size());
    // "7" is the address written into each added row.
    const EdeAppend r = appendEdeObjects(vars, QStringLiteral("7"), *tables, masterType);
    QCOMPARE(added(r.read, tables->ACG1, Rd), readAdded);
    QCOMPARE(added(r.write, tables->ACG2, Wr), writeAdded);
    // Each EdeAddedRow position must match the Position text written to the table.
    for (const EdeAddedRow &a : r.read.rows)
        QCOMPARE(tables->ACG1.cell(a.row, ReadCol::Position), QString::number(a.position));
    for (const EdeAddedRow &a : r.write.rows)
        QCOMPARE(tables->ACG2.cell(a.row, WriteCol::Position), QString::number(a.position));
    QVERIFY(r.allAdded());
    // With everything added, the message is empty.
    QVERIFY(edeNotAddedMessage(r, vars, "BACnet Read", "BACnet Write").isEmpty());
    // The rows that were there keep their texts.
    for (const auto &[grid, s] : {std::pair{&tables->ACG1, Rd}, std::pair{&tables->ACG2, Wr}}) {
        // Rows without an address are skipped unless the master type is 2, since append_data shows
        // such rows may be reused.
        const int mnemonic = s == Rd ? int(ReadCol::Mnemonic) : int(WriteCol::Mnemonic);
        // SkipEmptyParts keeps an empty string from giving one empty entry.
        const QStringList before = (s == Rd ? readRows : writeRows).split(u',', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < before.size(); ++i)
            if (before.at(i) != u"." && (masterType == 2 || !before.at(i).startsWith(u'@')))
                QCOMPARE(grid->cell(int(i) + 1, mnemonic), u"kept");
    }
}

void TestEdeImport::cellsOfAddedRows()
{
    auto tables = std::make_unique<AccessTables>();
    // One Analog Value with instance 42 and description "Supply °C".
    QList<TBACnet_Var> vars = parseEde("1\n2\n3\n4\n5\n6\n#mandatory\nt\n"
                                       "k;1;Supply Temp;2;42;Supply °C;;;;;;;;;;v\n")
                                  .List_EDE_Var;
    QCOMPARE(vars.size(), 1);
    // Set after loading, because a loaded object never starts swapped.
    vars[0].Swap_Read = true;
    const EdeAppend r = appendEdeObjects(vars, QStringLiteral("192.168.1.20"), *tables, 0);
    // One row in each table, as an Analog Value is commandable.
    QCOMPARE(r.rowsAdded(), 2);

    QStringList read;
    // Each column of row 1, in column order. The last one joins name and description with " - ".
    for (int c = 0; c < ReadCol::Count; ++c)
        read << tables->ACG1.cell(1, c);
    QCOMPARE(read, (QStringList{"1", "Y", "192.168.1.20", "Analog Value", "42", "Present Value (85)", "4", "N", "", "",
                                "", "1000", "0", "0", "0", "Y", "", "N", "", "Supply Temp - Supply °C"}));
    QStringList write;
    for (int c = 0; c < WriteCol::Count; ++c)
        write << tables->ACG2.cell(1, c);
    QCOMPARE(write, (QStringList{"1", "Y", "192.168.1.20", "Analog Value", "Real", "42", "Present Value (85)", "0",
                                 "4", "N", "", "", "", "N", "N", "1000", "0", "0", "0", "N", "", "N", "",
                                 "Supply Temp - Supply °C"}));
}

void TestEdeImport::fullTable()
{
    auto tables = std::make_unique<AccessTables>();
    // Rows 1 to 510 are taken at positions 0 to 509 with NByte 1, so the next position is
    // 509+1=510.
    for (int r = 1; r <= 510; ++r) {
        tables->ACG1.setCell(r, ReadCol::IP_Address, QStringLiteral("1"));
        tables->ACG1.setCell(r, ReadCol::Position, QString::number(r - 1));
        tables->ACG1.setCell(r, ReadCol::NByte, QStringLiteral("1"));
    }
    // Four objects to read (all but "2w") and three to write (the two type 2 objects and the type
    // 1).
    const QList<TBACnet_Var> vars = objects({"2", "0", "3", "1", "2w"});
    const EdeAppend r = appendEdeObjects(vars, QStringLiteral("1"), *tables, 1);
    // Rows 511 and 512 take the first two objects to read; the other two do not fit.
    QCOMPARE(added(r.read, tables->ACG1, Rd), QStringLiteral("511:510:4:Analog Value:101 512:514:4:Analog Input:102"));
    QCOMPARE(r.read.notAdded, 2);
    // firstNotAdded counts objects in vars from 1, so 3 is O3.
    QCOMPARE(r.read.firstNotAdded, 3);
    // The write table had room for every object to write.
    QCOMPARE(r.write.notAdded, 0);
    QCOMPARE(r.write.rows.size(), 3);
    QVERIFY(!r.allAdded());
    QCOMPARE(edeNotAddedMessage(r, vars, "BACnet Read", "BACnet Write"),
             QStringLiteral("BACnet Read: 2 objects were not added, from object 3 (O3 103) on: the table has no free "
                            "row left (it holds 512 rows)."));

    // Nothing fits a full table; nothing is written past it.
    const EdeAppend again = appendEdeObjects(vars, QStringLiteral("1"), *tables, 1);
    // Each of the four read objects is refused, starting from the first.
    QCOMPARE(again.read.rows.size(), 0);
    QCOMPARE(again.read.notAdded, 4);
    QCOMPARE(again.read.firstNotAdded, 1);
    // The row count is still Access_Data_Rows + 1, so nothing was appended past the last row.
    QCOMPARE(tables->ACG1.rowCount(), Access_Data_Rows + 1);
}

QTEST_GUILESS_MAIN(TestEdeImport)
#include "tst_edeimport.moc"
