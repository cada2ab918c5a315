/*
 * Tests AccessFile, the model of the access XML file, which holds a list of rows of attribute
 * texts for each of the read and write sections. Loading fills in defaults for attributes a row
 * leaves out and keeps the texts that are present exactly as written. A missing file gives the
 * status Missing and empties both lists. Saving writes every attribute in one fixed order, sets
 * Property, NumByte and StartBit to fixed values, escapes the texts and adds a version comment
 * after the root element. A load, save and reload therefore changes only those three columns.
 */
#include "TestFiles.h"
#include "bacnet/AccessFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace rv318;

class TestAccessFile : public QObject {
    Q_OBJECT
private slots:
    void loadFillsMissingAttributesWithDefaults();
    void missingFileGivesEmptyTables();
    void emptyProjectWritesTwoEmptySections();
    void saveWritesAttributeOrderAndFixedValues();
    void roundTripKeepsTexts();
};

void TestAccessFile::loadFillsMissingAttributesWithDefaults()
{
    AccessFile file;
    // The fixture has two read rows and one write row, and some attributes are left out.
    QVERIFY(file.load(QStringLiteral(RV318_FIXTURES "/access_partial.xml")).ok());
    QCOMPARE(file.readRows.size(), 2);
    QCOMPARE(file.writeRows.size(), 1);
    const auto R = AccessSection::Read;
    const AccessRow &r0 = file.readRows[0];
    // Absent attributes are filled in: Enable becomes "Y", Enable_Destination "N" and the rest
    // empty. Present texts are kept as written, with blanks and the file's own Property.
    QCOMPARE(r0.value(R, "Enable"), QString("Y"));
    QCOMPARE(r0.value(R, "IP_Address_Slave_ID"), QString(" 192.168.0.15 "));  // untrimmed
    QCOMPARE(r0.value(R, "Property"), QString("Units (117)"));
    QCOMPARE(r0.value(R, "Enable_Destination"), QString("N"));
    QCOMPARE(r0.value(R, "Destination_Length"), QString());
    QCOMPARE(r0.value(R, "MaxError"), QString());
    QCOMPARE(r0.value(R, "Mnemonic"), QString::fromUtf8("hall é"));
    QCOMPARE(file.readRows[1].value(R, "Enable"), QString("N"));
    const auto W = AccessSection::Write;
    QCOMPARE(file.writeRows[0].value(W, "OnChange"), QString("Y"));
    QCOMPARE(file.writeRows[0].value(W, "OnTimer"), QString("N"));
    // A write row holds one cell for each write attribute, even when the file names fewer.
    QCOMPARE(file.writeRows[0].cells.size(), accessAttributes(W).size());
}

void TestAccessFile::missingFileGivesEmptyTables()
{
    AccessFile file;
    // This row is added first, so the test shows that load clears the lists when the file is
    // missing.
    file.readRows << AccessRow::blank(AccessSection::Read);
    QCOMPARE(file.load(QStringLiteral("/nonexistent/BACnet_Master_Access.xml")).status, XmlLoad::Missing);
    QVERIFY(file.readRows.isEmpty());
    QVERIFY(file.writeRows.isEmpty());
}

void TestAccessFile::emptyProjectWritesTwoEmptySections()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("BACnet_Master_Access.xml");
    // With no rows, each section is written as an empty element, with no declaration and no
    // whitespace, followed by the version comment.
    QVERIFY(AccessFile().save(path));
    QCOMPARE(readAll(path), QByteArray("<BACnet_Master_Access><BACnet_Read/><BACnet_Write/>"
                                       "</BACnet_Master_Access><!--SW_VERSION = 1.000-->"));
}

void TestAccessFile::saveWritesAttributeOrderAndFixedValues()
{
    AccessFile file;
    // A blank write row has Enable "Y", Enable_Destination "N", OnChange "N" and OnTimer "N", and
    // empty texts elsewhere.
    AccessRow row = AccessRow::blank(AccessSection::Write);
    row.setValue(AccessSection::Write, "IP_Address_Slave_ID", "25");
    row.setValue(AccessSection::Write, "Property", "Units (117)");
    row.setValue(AccessSection::Write, "NumByte", "2");
    row.setValue(AccessSection::Write, "StartBit", "3");
    row.setValue(AccessSection::Write, "Mnemonic", "a<b");
    file.writeRows << row;
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QVERIFY(file.save(path));
    // Attributes come out in a fixed order. Property, NumByte and StartBit are written as "Present
    // Value (85)", "4" and "0" whatever the row held, and the "<" in the Mnemonic is escaped.
    QCOMPARE(readAll(path),
             QByteArray("<BACnet_Master_Access><BACnet_Read/><BACnet_Write>"
                        "<row Enable=\"Y\" IP_Address_Slave_ID=\"25\" Object_Type=\"\" Data_Type=\"\" "
                        "Instance=\"\" Property=\"Present Value (85)\" Priority=\"\" NumByte=\"4\" "
                        "Enable_Destination=\"N\" Destination_Network=\"\" Destination_Length=\"\" "
                        "Destination_Address=\"\" OnChange=\"N\" OnTimer=\"N\" PollTime=\"\" "
                        "MaxError=\"\" Position=\"\" StartBit=\"0\" Mnemonic=\"a&lt;b\"/>"
                        "</BACnet_Write></BACnet_Master_Access><!--SW_VERSION = 1.000-->"));
}

void TestAccessFile::roundTripKeepsTexts()
{
    AccessFile file;
    QVERIFY(file.load(QStringLiteral(RV318_FIXTURES "/access_partial.xml")).ok());
    QTemporaryDir dir;
    const QString path = dir.filePath("b.xml");
    QVERIFY(file.save(path));
    AccessFile again;
    QVERIFY(again.load(path).ok());
    // Only the fixed columns change: Property, NumByte and StartBit.
    AccessRow expected = file.readRows[0];
    expected.setValue(AccessSection::Read, "Property", "Present Value (85)");
    expected.setValue(AccessSection::Read, "NumByte", "4");
    expected.setValue(AccessSection::Read, "StartBit", "0");
    QCOMPARE(again.readRows[0].cells, expected.cells);
    QCOMPARE(again.readRows[1].value(AccessSection::Read, "Enable"), QString("N"));
    QCOMPARE(again.writeRows.size(), 1);
}

QTEST_GUILESS_MAIN(TestAccessFile)
#include "tst_accessfile.moc"
