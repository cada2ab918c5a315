// Controllo_dati of the access window over the core tables: which row fails first and the
// exact text the window shows for it.
#include "bacnet/AccessChecks.h"
#include "bacnet/AccessTables.h"
#include "common/LangTable.h"

#include <QtTest>

using namespace rv318;

namespace {

// A row that passes every check, as attribute = text.
QStringList goodRow(AccessSection s, int masterType)
{
    // The address key depends on the master type: type 0 gets an IP address and type 1 a Slave ID
    // inside 0..254. Any other type gets an empty address, and under type 2 the row is still keyed
    // on its object type.
    const QString key = masterType == 0 ? "192.168.0.15" : masterType == 1 ? "12" : "";
    // Read rows have no Data_Type, Priority, OnChange or OnTimer cells. Each value here lies
    // inside the range the cases below probe, for example PollTime 1000 inside 0..100000000.
    if (s == AccessSection::Read)
        return {"Enable=Y", "IP_Address_Slave_ID=" + key, "Object_Type=Analog Value", "Instance=3",
                "Enable_Destination=N", "PollTime=1000", "MaxError=0", "Position=0"};
    // Analog Output with Real passes the write data type check, and Priority 8 lies inside 0..16.
    // OnTimer "N" leaves PollTime unchecked in the write table.
    return {"Enable=Y", "IP_Address_Slave_ID=" + key, "Object_Type=Analog Output", "Data_Type=Real",
            "Instance=1", "Priority=8", "Enable_Destination=N", "OnChange=N", "OnTimer=N",
            "PollTime=1000", "MaxError=0", "Position=0"};
}

// Lays "attribute=text" cells over row `row`. Cells that are not named keep their text, and a
// later entry wins over an earlier one for the same attribute.
void setRow(TextGrid &g, AccessSection s, int row, const QStringList &cells)
{
    for (const QString &c : cells) {
        // The split is at the first '=', so "Priority=" sets an empty text.
        const qsizetype eq = c.indexOf('=');
        // Column 0 holds the row number, so a known attribute maps to a column above 0. An unknown
        // name fails with the cell text as the message.
        const int col = accessColumnOf(s, c.left(eq));
        QVERIFY2(col > 0, qPrintable(c));
        g.setCell(row, col, c.mid(eq + 1));
    }
}

} // namespace

// Tests Controllo_dati: which check fails first in a row and the exact message for it. It also
// tests that read rows are checked before write rows, that checking stops at the first row without
// a key, and that the texts come from the language table.
class TestAccessChecks : public QObject {
    Q_OBJECT
private slots:
    void rowMessage_data();
    void rowMessage();
    void readBeforeWriteAndStopAtEmptyKey();
    void translatedTexts();
};

// Each case lays `cells` over a good row at `row`, after every row above it has been filled with a
// good row.
void TestAccessChecks::rowMessage_data()
{
    QTest::addColumn<QString>("table");       // "read" or "write"
    QTest::addColumn<int>("masterType");
    QTest::addColumn<int>("row");             // the row under test; the rows above it pass
    QTest::addColumn<QStringList>("cells");   // laid over a good row
    QTest::addColumn<QString>("message");     // empty: every row passes

    // A failure message is this prefix, then the grid row number, "!! " and the reason, as in
    // "Error in Read, row 3!! ...".
    const QString R = "Error in Read, row ";
    const QString W = "Error in Write, row ";
    auto add = [](const char *name, const QString &table, int type, int row, const QStringList &cells,
                  const QString &message) {
        QTest::newRow(name) << table << type << row << cells << message;
    };
    // Turns the destination on with network 5, which is inside 1..65535, so only length and
    // address decide the case.
    auto dest = [](const QString &len, const QString &add) {
        return QStringList{"Enable_Destination=Y", "Destination_Network=5", "Destination_Length=" + len,
                           "Destination_Address=" + add};
    };

    // Which rows are checked.
    add("good read row", "read", 0, 1, {}, "");
    // An empty overlay leaves the good row as it is, so both tables pass with no message.
    add("good write row", "write", 0, 1, {}, "");
    // A row is checked only when Enable is exactly "Y". "N" and lower-case "y" both skip the row,
    // so the bad Instance is never reported.
    add("Enable N: not checked", "read", 0, 1, {"Enable=N", "Instance=-1"}, "");
    add("lower-case y: not checked", "read", 0, 1, {"Enable=y", "Instance=-1"}, "");
    // Rows 1 and 2 pass, so the number reported is the grid row of the failing row: 3.
    add("the row number of a later row", "read", 0, 3, {"Instance=x"}, R + "3!! Instance must be between 0 and 4294967295");

    // Address by master type; the first failing check wins.
    add("type 0, bad IP", "read", 0, 1, {"IP_Address_Slave_ID=192.168.0"}, R + "1!! IP Address is not correct");
    // An address with only three parts fails, and so does one with a part of 256.
    add("type 0, IP part 256", "write", 0, 1, {"IP_Address_Slave_ID=10.0.0.256"}, W + "1!! IP Address is not correct");
    add("type 1, Slave ID 254", "read", 1, 1, {"IP_Address_Slave_ID=254"}, "");
    // Both the Slave ID and the Instance fail. The address is checked first, so it is the one
    // reported.
    add("type 1, Slave ID 255 before the instance", "read", 1, 1, {"IP_Address_Slave_ID=255", "Instance=-1"},
        R + "1!! Slave ID must be between 0 and 254");
    add("type 1, write Slave ID -1", "write", 1, 1, {"IP_Address_Slave_ID=-1"}, W + "1!! Slave ID must be between 0 and 254");
    add("type 2, any address", "read", 2, 1, {"IP_Address_Slave_ID=anything"}, "");
    // Under type 2 even an empty address passes. The priority of 17, outside 0..16, is what fails.
    add("type 2, write", "write", 2, 1, {"IP_Address_Slave_ID=", "Priority=17"}, W + "1!! Priority must be between 0 and 16");

    // Object type.
    add("Analog Input in read", "read", 0, 1, {"Object_Type=analog input "}, "");
    // The object type is matched after trimming and without regard to case. Analog Input passes in
    // the read table but fails in the write table.
    add("Analog Input in write", "write", 0, 1, {"Object_Type=Analog Input"},
        W + "1!! Object Type is not correct. Select one from the list");
    // A number as the object type: 1024 fails in the read table, while 500 passes in the write
    // table with any data type, Null included.
    add("proprietary 1024", "read", 0, 1, {"Object_Type=1024"}, R + "1!! Object Type is not correct. Select one from the list");

    // Instance, 64-bit.
    add("Instance 4294967295", "read", 0, 1, {"Instance=4294967295"}, "");
    // Instance goes up to 4294967295, so it is parsed wider than 32 bits. One past that fails, as
    // do a negative value and a leading blank, so unlike the object type the instance is not
    // trimmed.
    add("Instance 4294967296", "read", 0, 1, {"Instance=4294967296"}, R + "1!! Instance must be between 0 and 4294967295");
    add("Instance -1 in write", "write", 0, 1, {"Instance=-1"}, W + "1!! Instance must be between 0 and 4294967295");
    add("Instance with a blank", "read", 0, 1, {"Instance= 3"}, R + "1!! Instance must be between 0 and 4294967295");

    // Data type and priority (write only).
    add("Positive Integer Value with Real", "write", 0, 1, {"Object_Type=Positive Integer Value", "Data_Type=Real"},
        W + "1!! Data Type is not correct. Aspected Data Type is Unsigned Int");
    // Positive Integer Value requires Unsigned Int and names it in the message. Life Safety Point
    // with Enumerated fails with the shorter message.
    add("Positive Integer Value with Unsigned Int", "write", 0, 1,
        {"Object_Type=Positive Integer Value", "Data_Type=Unsigned Int"}, "");
    add("Life Safety Point", "write", 0, 1, {"Object_Type=Life Safety Point", "Data_Type=Enumerated"},
        W + "1!! Data Type is not correct");
    add("proprietary object, any data type", "write", 0, 1, {"Object_Type=500", "Data_Type=Null"}, "");
    add("Priority 16", "write", 0, 1, {"Priority=16"}, "");
    add("Priority empty", "write", 0, 1, {"Priority="}, W + "1!! Priority must be between 0 and 16");

    // Destination.
    add("En Dest N: destination not checked", "read", 0, 1,
        {"Enable_Destination=N", "Destination_Network=0", "Destination_Length=9", "Destination_Address=x"}, "");
    // Unlike Enable, Enable_Destination is trimmed and matched without regard to case, so " y "
    // turns the destination checks on and network 0 fails. With "N", even invalid destination
    // cells pass.
    add("En Dest ' y ' counts as Y", "read", 0, 1,
        {"Enable_Destination= y ", "Destination_Network=0"}, R + "1!! Destination Network must be between 1 and 65535");
    // This cell comes after dest's Destination_Network=5, so it wins and the network is 65536.
    add("D Net 65536", "write", 0, 1, dest("1", "1") << "Destination_Network=65536",
        W + "1!! Destination Network must be between 1 and 65535");
    // Length 1 allows an address of 0..255 and length 2 one of 1..65535. Length 6 needs an IP
    // address with a port, and blanks around it are trimmed.
    add("D Len 1, D Add 255", "read", 0, 1, dest("1", "255"), "");
    add("D Len 1, D Add 256", "read", 0, 1, dest("1", "256"), R + "1!! Destination Address must be between 0 and 255");
    add("D Len 2, D Add 0", "write", 0, 1, dest("2", "0"), W + "1!! Destination Address must be between 1 and 65535");
    add("D Len 6, address and port", "read", 0, 1, dest("6", " 10.0.5.30:47808 "), "");
    add("D Len 6, no port", "write", 0, 1, dest("6", "10.0.5.30"),
        W + "1!! Destination Address must be in correct form, IP Address plus Port (ex. 192.168.0.15:47808)");
    // 3 is neither a plain length nor an M form, and both tables give the same text for it.
    add("D Len 3", "read", 0, 1, dest("3", "1"), R + "1!! Destination Lenght must be 1 or 2 or 6");
    add("D Len 3 in write", "write", 0, 1, dest("3", "1"), W + "1!! Destination Lenght must be 1 or 2 or 6");
    // An M length needs exactly that many comma-separated bytes. The items and the length are
    // trimmed, and the M may be lower case.
    add("M3 with 1,2,3", "read", 0, 1, dest("M3", " 1 , 2 ,3 "), "");
    add("m3 lower case", "write", 0, 1, dest(" m3", "1,2,3"), "");
    add("M3 with 1,2", "read", 0, 1, dest("M3", "1,2"), R + "1!! Destination Address has too few bytes");
    add("M3 with 1,2 in write", "write", 0, 1, dest("M3", "1,2"), W + "1!! Destination Address has too few bytes");
    add("M3 with 1,2,3,4", "read", 0, 1, dest("M3", "1,2,3,4"), R + "1!! Destination Address has too many bytes");
    add("M3 with 1,2,3,4 in write", "write", 0, 1, dest("M3", "1,2,3,4"), W + "1!! Destination Address has too many bytes");
    add("M3 with 1,256,3", "read", 0, 1, dest("M3", "1,256,3"),
        R + "1!! Bytes of Destination Address must be between 0 and 255");
    add("M3 with 1,256,3 in write", "write", 0, 1, dest("M3", "1,256,3"),
        W + "1!! Bytes of Destination Address must be between 0 and 255");
    // An empty item still counts as an item, so "1,,3" has three items and fails on the byte range
    // rather than the count.
    add("M3 with an empty item", "read", 0, 1, dest("M3", "1,,3"),
        R + "1!! Bytes of Destination Address must be between 0 and 255");
    // A blank or empty address gives no items at all, so it has too few bytes for M2 and for M8.
    add("M2 with an empty D Add: too few bytes", "read", 0, 1, dest("M2", " "),
        R + "1!! Destination Address has too few bytes");
    add("M8 with an empty D Add in write", "write", 0, 1, dest("M8", ""), W + "1!! Destination Address has too few bytes");
    // M9, M0, MX and an empty length all fall outside the list of 1, 2, 6 and M1 to M8.
    add("M9", "read", 0, 1, dest("M9", "1"), R + "1!! Destination Length is Wrong, choose one in List");
    add("M0", "read", 0, 1, dest("M0", "1"), R + "1!! Destination Length is Wrong, choose one in List");
    add("MX in write", "write", 0, 1, dest("MX", "1"), W + "1!! Destination Length is Wrong, choose one in List");
    add("D Len empty", "read", 0, 1, dest("", "1"), R + "1!! Destination Length is Wrong, choose one in List");

    // Poll time and max errors.
    add("Poll Time 100000000", "read", 0, 1, {"PollTime=100000000"}, "");
    // The read message ends in "ms" and the write message does not.
    add("Poll Time 100000001", "read", 0, 1, {"PollTime=100000001"}, R + "1!! Poll Time must be between 0 and 100000000 ms");
    // In the write table the poll time is checked only when OnTimer is Y, and "y" counts as Y.
    add("write, Timer N: Poll Time not checked", "write", 0, 1, {"OnTimer=N", "PollTime=x"}, "");
    add("write, Timer y: Poll Time checked", "write", 0, 1, {"OnTimer=y", "PollTime=x"},
        W + "1!! Poll Time must be between 0 and 100000000");
    // Both 65536 and -1 fail.
    add("Max Err 65536", "read", 0, 1, {"MaxError=65536"}, R + "1!! Max Err must be between 0 and 655535");
    add("Max Err -1 in write", "write", 0, 1, {"MaxError=-1"}, W + "1!! Max Err must be between 0 and 655535");
    // These two columns are not checked, whatever text they hold.
    add("Position and Mnemonic are not checked", "read", 0, 1, {"Position=x", "Mnemonic=\"<>"}, "");
}

void TestAccessChecks::rowMessage()
{
    QFETCH(QString, table);
    QFETCH(int, masterType);
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    QFETCH(QString, message);

    // Any table text other than "read" selects the write table.
    const AccessSection s = table == "read" ? AccessSection::Read : AccessSection::Write;
    AccessTables tables;
    // Under master type 2 the key is the object type, which every good row has.
    for (int r = 1; r <= row; ++r)
        setRow(tables.grid(s), s, r, goodRow(s, masterType));
    // The overlay lands on the last good row, so only the cells it names differ from a passing
    // row.
    setRow(tables.grid(s), s, row, cells);

    // Controllo_dati checks both tables under the given master type and returns the first failure,
    // or ok.
    const AccessCheck c = Controllo_dati(tables, masterType);
    // A default language table gives the English texts compared here.
    const LangTable lang;
    QCOMPARE(c.message(lang), message);
    // ok holds exactly when no message is expected.
    QCOMPARE(c.ok(), message.isEmpty());
    if (!c.ok()) {
        QCOMPARE(c.section, s);
        QCOMPARE(c.row, row);
        // The column points at the failing cell, never at the row-number column 0.
        QVERIFY(c.column > 0);
    }
}

void TestAccessChecks::readBeforeWriteAndStopAtEmptyKey()
{
    AccessTables tables;
    const auto Rd = AccessSection::Read;
    const auto Wr = AccessSection::Write;
    setRow(tables.ACG1, Rd, 1, goodRow(Rd, 0));
    // Row 2 has no key: row 3 is neither checked nor saved.
    setRow(tables.ACG1, Rd, 3, goodRow(Rd, 0) << "Instance=-1");
    // Row 3 would fail on its Instance, but row 2 has no key, so the read table ends at row 1. The
    // first failure found is therefore the write row's priority of 99.
    setRow(tables.ACG2, Wr, 1, goodRow(Wr, 0) << "Priority=99");
    AccessCheck c = Controllo_dati(tables, 0);
    QCOMPARE(c.section, Wr);
    QCOMPARE(c.column, int(WriteCol::Priority));

    // Row 1 keeps its other good texts and gets a bad MaxError. The failure is now reported in the
    // read table even though the write row still fails, because read rows are checked first.
    setRow(tables.ACG1, Rd, 1, {"MaxError=x"});
    c = Controllo_dati(tables, 0);
    QCOMPARE(c.section, Rd);
    QCOMPARE(c.row, 1);
    QCOMPARE(c.column, int(ReadCol::Max_Err));
}

void TestAccessChecks::translatedTexts()
{
    LangTable lang;
    // Replaces texts 646 and 689. The message is exactly the first text, the row number 12 and the
    // second text, with nothing added between them.
    lang.setText(646, "Fehler beim Schreiben, Zeile ");
    lang.setText(689, " zu wenige Bytes");
    // Calls the address check directly. With these arguments the address "7" gives the
    // too-few-bytes failure in the write table at row 12, pointing at the D_Add column.
    const AccessCheck c = Check_Dest_Add("7", 2, false, 12);
    QCOMPARE(c.message(lang), QString("Fehler beim Schreiben, Zeile 12 zu wenige Bytes"));
    QCOMPARE(c.column, int(WriteCol::D_Add));
}

QTEST_GUILESS_MAIN(TestAccessChecks)
#include "tst_accesschecks.moc"
