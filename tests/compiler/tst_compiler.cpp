/*
 * Checks that Compiler turns the three XML files of a configuration folder into its two bank
 * images, byte for byte, and writes them to bin. Bank 1 is 2560 bytes: a 2048-byte parameter
 * record whose last four bytes hold the little-endian sum of the first 2044 bytes, followed by 512
 * DMX bytes that lie outside that sum. Bank 2 holds one 48-byte record per compiled access entry.
 * Project writes the files into a scratch folder, each test compiles with Compile_All or
 * Compile_Project, and expectBytes compares the listed stretches. Several tests reuse one Compiler
 * across compiles to show that a later compile carries nothing over, and that a malformed file
 * leaves no images to write.
 */
#include "BankImageA.h"
#include "compiler/Compiler.h"
#include "common/LittleEndian.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace rv318;

namespace {

// A scratch configuration folder with the three project files.
struct Project {
    // The scratch folder and its files are removed when the Project goes out of scope.
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    CompilePaths paths() const
    {
        // The paths are given in this order: ParGen, access, DMX. The files need not exist, since
        // the "no file" rows compile with defaults.
        return {path("ParGen.xml"), path("BACnet_Master_Access.xml"), path("DMX_Default_Values.xml")};
    }
    // Truncate makes a second write replace the whole file, which maxInfoFramesNotCompiled and
    // checksumFollowsRecordOnly rely on. A failed open records the failure and returns from this
    // helper only.
    void write(const char *name, const QByteArray &text) const
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    void parGen(const QString &keys) const
    {
        // The keys go inside a Par_Gen root with a comment after it. An empty `keys` gives a file
        // holding only the root, and that compiles differently from having no file (see
        // commSettings_data).
        write("ParGen.xml", "<Par_Gen>" + keys.toUtf8() + "</Par_Gen><!--SW_VERSION = 1.000-->");
    }
    // Read rows go into BACnet_Read and write rows into BACnet_Write. Which section gets compiled
    // depends on the DMX keys in ParGen.xml, as accessSections_data shows.
    void access(const QString &read, const QString &write_ = QString()) const
    {
        write("BACnet_Master_Access.xml", "<BACnet_Master_Access><BACnet_Read>" + read.toUtf8()
                                              + "</BACnet_Read><BACnet_Write>" + write_.toUtf8()
                                              + "</BACnet_Write></BACnet_Master_Access>");
    }
    // A null entry writes a row with no Default_Value, while an empty entry writes
    // Default_Value="", so dmxValues can test both cases.
    void dmx(const QStringList &values) const
    {
        QByteArray text = "<DMX_Default_Values>";
        for (const QString &v : values)
            text += v.isNull() ? QByteArray("<Row Mnemonic=\"\"/>")
                               : "<Row Default_Value=\"" + v.toUtf8() + "\" Mnemonic=\"\"/>";
        write("DMX_Default_Values.xml", text + "</DMX_Default_Values>");
    }
};

QByteArray image1(const Compiler &c) { return c.bank1Bytes(); }

// "OFFSET=HEX OFFSET=HEX ...": every listed stretch of `image` must hold those bytes.
void expectBytes(const QByteArray &image, const QString &checks)
{
    // Offsets are decimal and bytes are hex. A stretch that runs past the end of the image reads
    // short and fails.
    for (const QString &check : checks.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList kv = check.split(u'=');
        QCOMPARE(kv.size(), 2);
        const int offset = kv[0].toInt();
        const QByteArray want = QByteArray::fromHex(kv[1].toLatin1());
        if (image.mid(offset, want.size()) != want)
            QFAIL(qPrintable(QStringLiteral("at %1: got %2, want %3")
                                 .arg(offset)
                                 .arg(QString::fromLatin1(image.mid(offset, want.size()).toHex()),
                                      kv[1])));
    }
}

using testimages::expectedImageA;
using testimages::put16;
using testimages::put32;

// Used with n = 2044 to recompute the stored checksum. For imageA the sum is 4558 = 0x11CE, stored
// little-endian as CE 11 00 00.
uint32_t byteSum(const QByteArray &a, int n)
{
    uint32_t s = 0;
    for (int i = 0; i < n; ++i)
        s += uint8_t(a[i]);
    return s;
}

} // namespace

class TestCompiler : public QObject {
    Q_OBJECT
private slots:
    void imageA();
    void imageB();
    void resetRecordAlone();
    void commSettings_data();
    void commSettings();
    void maxInfoFramesNotCompiled();
    void checksumFollowsRecordOnly();
    void accessRecord_data();
    void accessRecord();
    void accessSections_data();
    void accessSections();
    void moreThan1024EntriesStopAtTable();
    void moreThan8AddressItemsStopAtRecord();
    void dmxValues_data();
    void dmxValues();
    void twoCompilesIdentical();
    void laterCompileLeaksNothing();
    void deletedDmxFileZeroesBlock();
    void malformedFileStopsCompile_data();
    void malformedFileStopsCompile();
    void writeBanksCreatesBin();
    void writeBanksReportsFailure();
};

// The fixture has no access entries, so the record count is 0 and bank 2 is empty, while bank 1
// keeps its full 2560 bytes.
void TestCompiler::imageA()
{
    Compiler c;
    const QString dir = QStringLiteral(RV318_FIXTURES "/image_a");
    const CompileResult r = c.Compile_Project(ProjectFiles::forConfiguration(dir));
    QVERIFY(r.ok);
    QCOMPARE(r.bankType, 0);
    QCOMPARE(r.recordCount, 0);
    QCOMPARE(c.Bank1_Length, 2560);
    QCOMPARE(c.Bank2_Length, 0);
    const QByteArray img = image1(c);
    QCOMPARE(img.toHex(), expectedImageA().toHex());
    QCOMPARE(img.mid(2044, 4), QByteArray::fromHex("CE110000"));
    QCOMPARE(byteSum(img, 2044), 4558u);
}

// The expected image is imageA with the fixture's settings patched in. The checksum becomes 6410 =
// 0x190A, stored as 0A 19 00 00.
void TestCompiler::imageB()
{
    Compiler c;
    const QString dir = QStringLiteral(RV318_FIXTURES "/image_b");
    QVERIFY(c.Compile_Project(ProjectFiles::forConfiguration(dir)).ok);
    QByteArray want = expectedImageA();
    want[96] = 0x04;
    put16(want, 58, 47808);
    want.replace(80, 11, "devicename1");
    put32(want, 264, 2000);
    put32(want, 400, 9600);
    put32(want, 2044, 6410);
    QCOMPARE(image1(c).toHex(), want.toHex());
    QCOMPARE(image1(c).mid(2044, 4), QByteArray::fromHex("0A190000"));
}

// Reset_Param_Record must drop the count set just before it (260 goes back to zero) and the loaded
// MS/TP and DMX settings: bytes 96 and 476 come out in their reset state, not as commSettings
// compiles them. Serialize_Param_Record writes the 2048-byte record at the given offset and
// returns the end offset, here 7 + 2048.
void TestCompiler::resetRecordAlone()
{
    Compiler c;
    Project p;
    p.parGen("<BACnet_Master_Type>1</BACnet_Master_Type><DMX_DMX>0</DMX_DMX>");
    c.Load_Comm_Settings(p.path("ParGen.xml"));
    c.Param_Record.BACnet_Access_Count = 9;
    c.Reset_Param_Record();
    std::vector<uint8_t> buf(2048 + 7, 0xEE);
    QCOMPARE(c.Serialize_Param_Record(7, buf.data(), int(buf.size())), 7 + 2048);
    const QByteArray img(reinterpret_cast<const char *>(buf.data()) + 7, 2048);
    expectBytes(img, "0=48E80100 12=80250000 52=1027 460=570E 80=00000000000000000000000000000000 "
                     "96=00000000 260=00000000 476=0000 478=0002 436=0808080808080808");
    // Too small a buffer: nothing written.
    std::vector<uint8_t> small(100, 0xEE);
    // A buffer smaller than the record gets nothing: the call returns 0 and the first byte keeps
    // its 0xEE fill.
    QCOMPARE(c.Serialize_Param_Record(0, small.data(), int(small.size())), 0);
    QCOMPARE(int(small[0]), 0xEE);
}

void TestCompiler::commSettings_data()
{
    // A null `keys` means there is no ParGen.xml at all, while an empty one writes a file with
    // only the root. The two rows differ: for example, byte 96 is 00 against 04, and the port at
    // 58 is 0 against 47808 (C0 BA).
    QTest::addColumn<QString>("keys");   // null: no ParGen.xml
    QTest::addColumn<int>("masterType");
    QTest::addColumn<QString>("bytes");  // bank 1 "OFFSET=HEX ..."
    QTest::newRow("no file") << QString() << 0
        << "96=00001000 58=0000 80=00000000000000000000000000000000 264=00000000 400=00000000 "
           "478=0002 48=FFFFFFFF";
    QTest::newRow("root only") << "" << 0
        << "96=04001000 40=C0A8000A 44=FFFFFF00 48=FFFFFFFF 58=C0BA "
           "80=6465766963656E616D65310000000000 304=00000000 264=D0070000 12=80250000 "
           "400=80250000 18=0000 424=00 257=00 476=0000 478=0002";
    QTest::newRow("gateway off") << "<BACnet_Master_EN_GAT>0</BACnet_Master_EN_GAT>"
        "<BACnet_Master_GAT1>10</BACnet_Master_GAT1><BACnet_Master_GAT2>0</BACnet_Master_GAT2>"
        "<BACnet_Master_GAT3>0</BACnet_Master_GAT3><BACnet_Master_GAT4>1</BACnet_Master_GAT4>"
        << 0 << "48=FFFFFFFF";
    QTest::newRow("gateway on, keys missing") << "<BACnet_Master_EN_GAT>1</BACnet_Master_EN_GAT>"
        << 0 << "48=C0A80001";
    QTest::newRow("gateway enable empty keeps octets") << "<BACnet_Master_EN_GAT></BACnet_Master_EN_GAT>"
        "<BACnet_Master_GAT1>10</BACnet_Master_GAT1>" << 0 << "48=0AA80001";
    QTest::newRow("gateway enable ' 0' is not \"0\"") << "<BACnet_Master_EN_GAT> 0</BACnet_Master_EN_GAT>"
        << 0 << "48=C0A80001";
    // The baud key is an index: 8 gives 76800 (0x12C00) and 0 gives 1200 (0x4B0), while 9, -1 or
    // text fall back to 9600 (0x2580). The value is written at 12 and also at 400.
    QTest::newRow("baud 8") << "<BACnet_Master_Ser_Baud>8</BACnet_Master_Ser_Baud>" << 0
        << "12=002C0100 400=002C0100";
    QTest::newRow("baud 0") << "<BACnet_Master_Ser_Baud>0</BACnet_Master_Ser_Baud>" << 0
        << "12=B0040000 400=B0040000";
    QTest::newRow("baud 9") << "<BACnet_Master_Ser_Baud>9</BACnet_Master_Ser_Baud>" << 0 << "12=80250000 400=80250000";
    QTest::newRow("baud -1") << "<BACnet_Master_Ser_Baud>-1</BACnet_Master_Ser_Baud>" << 0 << "12=80250000";
    QTest::newRow("baud abc") << "<BACnet_Master_Ser_Baud>abc</BACnet_Master_Ser_Baud>" << 0 << "12=80250000";
    // The name field at 80 is 16 bytes ending in a zero, so a 20-character name keeps its first 15
    // characters. Each character keeps only the low byte of its UTF-16 code: é (U+00E9) becomes E9
    // and € (U+20AC) becomes AC.
    QTest::newRow("name of 20 characters") << "<BACnet_Master_IP_Device_Name>abcdefghijklmnopqrst</BACnet_Master_IP_Device_Name>"
        << 0 << "80=6162636465666768696A6B6C6D6E6F00";
    QTest::newRow("name low bytes") << QString::fromUtf8("<BACnet_Master_IP_Device_Name>\xC3\xA9\xE2\x82\xAC</BACnet_Master_IP_Device_Name>")
        << 0 << "80=E9AC00";
    QTest::newRow("name empty") << "<BACnet_Master_IP_Device_Name></BACnet_Master_IP_Device_Name>"
        << 0 << "80=00000000000000000000000000000000";
    // Numbers wider than their field keep their low bits: IP1 300 becomes 0x2C, and port 70000
    // becomes 4464 (70000 − 65536 = 0x1170). A device instance of 4294967295 gives 0, while -1
    // gives FF FF FF FF.
    QTest::newRow("IP1 300") << "<BACnet_Master_IP1>300</BACnet_Master_IP1>" << 0 << "40=2CA8000A";
    QTest::newRow("instance -1") << "<BACnet_Master_Dev_Instance>-1</BACnet_Master_Dev_Instance>" << 0 << "304=FFFFFFFF";
    QTest::newRow("instance beyond 32 bits") << "<BACnet_Master_Dev_Instance>4294967295</BACnet_Master_Dev_Instance>"
        << 0 << "304=00000000";
    // With master type 1, the IP name, instance and polling time are not compiled: the name keeps
    // its default, and 304 and 264 stay zero. The serial MAC 12 goes to 256 and the serial
    // instance to 300. Type 0 does the reverse, except for the max master at 257, which is written
    // for every type.
    QTest::newRow("MS/TP ignores IP keys") << "<BACnet_Master_Type>1</BACnet_Master_Type>"
        "<BACnet_Master_IP_Device_Name>ipname</BACnet_Master_IP_Device_Name>"
        "<BACnet_Master_Dev_Instance>77</BACnet_Master_Dev_Instance>"
        "<BACnet_Master_TimeOut_Polling>5</BACnet_Master_TimeOut_Polling>"
        "<BACnet_Master_Ser_MAC_Address>12</BACnet_Master_Ser_MAC_Address>"
        "<BACnet_Master_Ser_Dev_Instance>4194303</BACnet_Master_Ser_Dev_Instance>"
        << 1 << "96=00201000 304=00000000 264=00000000 80=6465766963656E616D653100 256=0C 300=FFFF3F00";
    QTest::newRow("IP type ignores MS/TP keys") << "<BACnet_Master_Ser_MAC_Address>12</BACnet_Master_Ser_MAC_Address>"
        "<BACnet_Master_Ser_Dev_Instance>9</BACnet_Master_Ser_Dev_Instance>"
        "<BACnet_Master_Ser_Device_Name>sername</BACnet_Master_Ser_Device_Name>"
        "<BACnet_Master_Ser_Max_Master>127</BACnet_Master_Ser_Max_Master>"
        << 0 << "256=007F 300=00000000 80=6465766963656E616D653100";
    QTest::newRow("type 2") << "<BACnet_Master_Type>2</BACnet_Master_Type>" << 2 << "96=00021000";
    // Type 5 is reported as 5 and takes the serial MAC and name, while its bytes at 96 match those
    // of the no-file row.
    QTest::newRow("type 5") << "<BACnet_Master_Type>5</BACnet_Master_Type>"
        "<BACnet_Master_Ser_Device_Name>ser</BACnet_Master_Ser_Device_Name>"
        "<BACnet_Master_Ser_MAC_Address>7</BACnet_Master_Ser_MAC_Address>"
        << 5 << "96=00001000 256=07 80=73657200";
    QTest::newRow("type not a number") << "<BACnet_Master_Type>abc</BACnet_Master_Type>" << 0 << "96=04001000";
    // DMX_DMX 0 puts the channel count at 476 and zero at 478; any other value, 7 included, swaps
    // the two.
    QTest::newRow("DMX in 24") << "<DMX_DMX>0</DMX_DMX><DMX_Num_Channels>24</DMX_Num_Channels>" << 0
        << "476=1800 478=0000";
    QTest::newRow("DMX 7 is out") << "<DMX_DMX>7</DMX_DMX><DMX_Num_Channels>100</DMX_Num_Channels>" << 0
        << "476=0000 478=6400";
    // Parity is written at 18 as 16 bits and at 424 as one byte, so 258 (0x0102) gives 02 01 at 18
    // and 02 at 424.
    QTest::newRow("parity 2") << "<BACnet_Master_Ser_Par>2</BACnet_Master_Ser_Par>" << 0
        << "18=0200 424=02 430=00 436=08";
    QTest::newRow("parity 258 cut per width") << "<BACnet_Master_Ser_Par>258</BACnet_Master_Ser_Par>" << 0
        << "18=0201 424=02";
    QTest::newRow("port 47809") << "<BACnet_Master_Port>47809</BACnet_Master_Port>" << 0 << "58=C1BA";
    QTest::newRow("port 70000 low 16 bits") << "<BACnet_Master_Port>70000</BACnet_Master_Port>" << 0 << "58=7011";
    // A leading blank or a child element makes the port unreadable, so the default 47808 stays. Of
    // two copies of a key the first is used, and a leading plus sign is accepted.
    QTest::newRow("port with blank not a number") << "<BACnet_Master_Port> 5</BACnet_Master_Port>" << 0 << "58=C0BA";
    QTest::newRow("key holding an element") << "<BACnet_Master_Port>5<x/></BACnet_Master_Port>" << 0 << "58=C0BA";
    QTest::newRow("first of two keys") << "<BACnet_Master_Port>1</BACnet_Master_Port><BACnet_Master_Port>2</BACnet_Master_Port>"
        << 0 << "58=0100";
    QTest::newRow("plus sign") << "<BACnet_Master_TimeOut_Polling>+7</BACnet_Master_TimeOut_Polling>" << 0 << "264=07000000";
    QTest::newRow("max master any type") << "<BACnet_Master_Ser_Max_Master>300</BACnet_Master_Ser_Max_Master>" << 0 << "257=2C";
}

void TestCompiler::commSettings()
{
    QFETCH(QString, keys);
    QFETCH(int, masterType);
    QFETCH(QString, bytes);
    Project p;
    if (!keys.isNull())
        p.parGen(keys);
    Compiler c;
    const CompileResult r = c.Compile_All(p.paths());
    QVERIFY(r.ok);
    QCOMPARE(r.bankType, masterType);
    QCOMPARE(c.Master_Type, masterType);
    QCOMPARE(c.Bank1_Length, 2560);
    expectBytes(image1(c), bytes);
    // Every row also checks that the stored checksum equals byteSum of the first 2044 bytes.
    QCOMPARE(byteSum(image1(c), 2044), loadLE32(c.Bank1_Image.data() + 2044));
}

void TestCompiler::maxInfoFramesNotCompiled()
{
    Project p;
    Compiler c;
    // Neither Max_Info_Frames nor an unknown key may change any byte of bank 1.
    p.parGen("<BACnet_Master_Ser_Max_Info_Frames>1</BACnet_Master_Ser_Max_Info_Frames>");
    c.Compile_All(p.paths());
    const QByteArray before = image1(c);
    p.parGen("<BACnet_Master_Ser_Max_Info_Frames>99</BACnet_Master_Ser_Max_Info_Frames><Other>1</Other>");
    c.Compile_All(p.paths());
    QCOMPARE(image1(c), before);
}

void TestCompiler::checksumFollowsRecordOnly()
{
    Project p;
    Compiler c;
    // Raising the port by one raises a single byte by one (C0 to C1 at 58), so the sum grows by
    // exactly one. DMX values change only the bytes from 2048 onward (200 and 17 as C8 11) and
    // leave the first 2048 bytes, checksum included, as they were.
    p.parGen("<BACnet_Master_Port>47808</BACnet_Master_Port>");
    c.Compile_All(p.paths());
    const uint32_t sum = loadLE32(c.Bank1_Image.data() + 2044);
    p.parGen("<BACnet_Master_Port>47809</BACnet_Master_Port>");
    c.Compile_All(p.paths());
    QCOMPARE(loadLE32(c.Bank1_Image.data() + 2044), sum + 1);
    const QByteArray noDmx = image1(c);
    p.dmx({"200", "17"});
    c.Compile_All(p.paths());
    const QByteArray withDmx = image1(c);
    QCOMPARE(withDmx.left(2048), noDmx.left(2048));
    QCOMPARE(withDmx.mid(2048, 3), QByteArray::fromHex("C81100"));
}

void TestCompiler::accessRecord_data()
{
    QTest::addColumn<QString>("keys");      // ParGen.xml content
    QTest::addColumn<QString>("readRow");   // attributes of one row in BACnet_Read
    QTest::addColumn<QString>("writeRow");  // attributes of one row in BACnet_Write
    QTest::addColumn<QString>("bytes");     // record 0 "OFFSET=HEX ..."
    // Only one of readRow and writeRow is compiled: with `in` (DMX_DMX 0) it is the write row,
    // otherwise the read row.
    const QString in = "<DMX_DMX>0</DMX_DMX>";
    const QString mstp = "<BACnet_Master_Type>1</BACnet_Master_Type>";
    QTest::newRow("IP slave") << "" << "IP_Address_Slave_ID=\"192.168.0.15\"" << ""
        << "0=0F00A8C000000000 8=0C 12=02";
    QTest::newRow("IP slave two dots") << "" << "IP_Address_Slave_ID=\"10.0.1\"" << "" << "0=00000000";
    QTest::newRow("IP slave parts trimmed") << "" << "IP_Address_Slave_ID=\" 1 . 2 . 3 . 4 \"" << "" << "0=04030201";
    QTest::newRow("IP slave no range check") << "" << "IP_Address_Slave_ID=\"300.0.0.1\"" << "" << "0=0100002C";
    QTest::newRow("IP slave with a fifth number") << "" << "IP_Address_Slave_ID=\"1.2.3.4.5\"" << "" << "0=00030201";
    QTest::newRow("IP slave letters") << "" << "IP_Address_Slave_ID=\"a.2.3.4\"" << "" << "0=04030200";
    QTest::newRow("MS/TP slave") << mstp << "IP_Address_Slave_ID=\"25\"" << "" << "0=1900000000000000 12=04";
    QTest::newRow("MS/TP slave not a number") << mstp << "IP_Address_Slave_ID=\"x\"" << "" << "0=01000000";
    QTest::newRow("MS/TP slave low byte") << mstp << "IP_Address_Slave_ID=\"300\"" << "" << "0=2C000000";
    QTest::newRow("type 2") << "<BACnet_Master_Type>2</BACnet_Master_Type>" << "IP_Address_Slave_ID=\"25\"" << ""
        << "0=0000000000000000 12=08";
    QTest::newRow("type 5 sets no option") << "<BACnet_Master_Type>5</BACnet_Master_Type>" << "" << "" << "12=00";
    // A bare read row gets service 0x0C, poll time 1000, network 1, destination length 1 with
    // address 0, and the 1.0f scale at 44.
    QTest::newRow("read defaults") << "" << "" << ""
        << "8=0C000000 13=00 14=00 15=00 16=0000 18=0000 20=0000 22=0000 24=E8030000 28=00000000 "
           "32=0100 34=0100 43=000000803F";
    QTest::newRow("read ignores write fields") << ""
        << "Data_Type=\"Real\" Priority=\"5\" OnChange=\"Y\" OnTimer=\"N\" PollTime=\"500\"" << ""
        << "9=0000 12=02 24=F4010000";
    QTest::newRow("window row") << ""
        << "Enable=\"Y\" IP_Address_Slave_ID=\"192.168.0.15\" Object_Type=\"Analog Value\" Instance=\"3\" "
           "Property=\"Present Value (85)\" NumByte=\"4\" Enable_Destination=\"N\" Destination_Network=\"\" "
           "Destination_Length=\"\" Destination_Address=\"\" PollTime=\"1000\" MaxError=\"0\" Position=\"0\" "
           "StartBit=\"0\" Mnemonic=\"m\"" << ""
        << "0=0F00A8C000000000 8=0C00000402000000 16=5500020000000000 24=E803000003000000 "
           "32=0100010000000000000000000000803F";
    // For write rows, OnTimer "N" sets the poll time to 0, while a Y (trimmed, either case) keeps
    // PollTime or its default of 1000. OnChange adds 0x10 to byte 12, giving 0x12 with the IP
    // flag. Data_Type is matched by name (" real " gives 4) and a bare number gives 0. Priority
    // keeps its low byte.
    QTest::newRow("write timer off") << in << "" << "OnTimer=\"N\" PollTime=\"500\"" << "8=0F 24=00000000";
    QTest::newRow("write timer on") << in << "" << "OnTimer=\" y \" PollTime=\"500\"" << "24=F4010000";
    QTest::newRow("write timer on default") << in << "" << "OnTimer=\"Y\"" << "24=E8030000";
    QTest::newRow("write on change") << in << "" << "OnChange=\"Y\"" << "12=12";
    QTest::newRow("write data type, priority") << in << "" << "Data_Type=\" real \" Priority=\"16\"" << "9=0410";
    QTest::newRow("write data type number") << in << "" << "Data_Type=\"4\" Priority=\"300\"" << "9=002C";
    // The destination address after the length byte is big-endian: length 2 with 1000 gives 03 E8,
    // and with no address it gives 00 01. Length 6 takes "a.b.c.d:port" and gives zeros when the
    // port is missing.
    QTest::newRow("dest length 2") << "" << "Destination_Length=\"2\" Destination_Address=\"1000\"" << ""
        << "34=0203E800";
    QTest::newRow("dest length 2 default") << "" << "Destination_Length=\"2\"" << "" << "34=020001";
    QTest::newRow("dest length 1") << "" << "Destination_Length=\" 1 \" Destination_Address=\"300\"" << ""
        << "34=012C00";
    QTest::newRow("dest length 6") << "" << "Destination_Length=\"6\" Destination_Address=\"192.168.0.15:47808\"" << ""
        << "34=06C0A8000FBAC000";
    QTest::newRow("dest length 6 bad address") << "" << "Destination_Length=\"6\" Destination_Address=\"192.168.0.15\"" << ""
        << "34=06000000000000";
    // With an M length, the digit right after M is the length; M alone, "M 3" and "3M" all give 1.
    // Items are trimmed and may carry a sign, and an item that is not a number or is above 255
    // becomes 0. Items past the length are still written, so M2 with "1,x,3" gives 02 01 00 03.
    QTest::newRow("dest M3") << "" << "Destination_Length=\"M3\" Destination_Address=\"10 , 20, 300\"" << ""
        << "34=030A140000";
    QTest::newRow("dest m2 lower case") << "" << "Destination_Length=\" m2 \" Destination_Address=\"1,x,3\"" << ""
        << "34=02010003";
    QTest::newRow("dest M alone") << "" << "Destination_Length=\"M\" Destination_Address=\"7\"" << "" << "34=0107";
    QTest::newRow("dest M blank before number") << "" << "Destination_Length=\"M 3\" Destination_Address=\"7,8\"" << ""
        << "34=010708";
    QTest::newRow("dest number before M") << "" << "Destination_Length=\"3M\" Destination_Address=\"7\"" << "" << "34=0107";
    QTest::newRow("dest M, empty address") << "" << "Destination_Length=\"M2\"" << "" << "34=02000000";
    QTest::newRow("dest M, blanks and signs") << "" << "Destination_Length=\"\tM4\" Destination_Address=\"+1,\t2\t, -0 ,\"" << ""
        << "34=0401020000";
    QTest::newRow("dest fullwidth m is no M") << "" << QString::fromUtf8("Destination_Length=\"\xEF\xBD\x8D""3\" Destination_Address=\"1.2.3.4:5\"") << ""
        << "34=0100";
    QTest::newRow("dest M, non-ASCII item") << "" << QString::fromUtf8("Destination_Length=\"M2\" Destination_Address=\"\xC2\xA0""5,6\"") << ""
        << "34=020006";
    // Eight items fill bytes 35 to 42 and leave byte 43 and the scale at 44 untouched.
    QTest::newRow("dest M8 full") << "" << "Destination_Length=\"M8\" Destination_Address=\"1,2,3,4,5,6,7,8\"" << ""
        << "34=080102030405060708000000803F";
    // Enable_Destination sets 0x02 in byte 14. The 16-bit network at 32 takes 65535 but gives 0
    // for 65536.
    QTest::newRow("dest enabled, network") << "" << "Enable_Destination=\"y\" Destination_Network=\"65535\"" << ""
        << "14=02 32=FFFF";
    QTest::newRow("dest network cut") << "" << "Destination_Network=\"65536\"" << "" << "14=00 32=0000";
    // Instance accepts -1 but gives 0 for 4294967295 and for an untrimmed " 5". Property takes the
    // number in parentheses, so "units (117)" becomes 0x75. Object_Type takes a name or a number,
    // and "binary value" becomes 5.
    QTest::newRow("instance -1") << "" << "Instance=\"-1\"" << "" << "28=FFFFFFFF";
    QTest::newRow("instance above int32") << "" << "Instance=\"4294967295\"" << "" << "28=00000000";
    QTest::newRow("instance untrimmed") << "" << "Instance=\" 5\"" << "" << "28=00000000";
    QTest::newRow("property units") << "" << "Property=\"units (117)\"" << "" << "16=7500";
    QTest::newRow("object binary value") << "" << "Object_Type=\"binary value\"" << "" << "18=0500";
    QTest::newRow("object number") << "" << "Object_Type=\"300\"" << "" << "18=2C01";
    QTest::newRow("object -1") << "" << "Object_Type=\"-1\"" << "" << "18=FFFF";
    // MaxError at 20 and Position at 22 are 16 bits each, so 65536 gives 0 and 511 gives FF 01.
    // NumByte at 11 keeps its low byte, so 260 gives 4.
    QTest::newRow("position, max errors") << "" << "Position=\"511\" MaxError=\"65536\"" << "" << "20=0000FF01";
    QTest::newRow("byte count, start bit") << "" << "NumByte=\"260\" StartBit=\"9\"" << "" << "11=04 13=09";
    QTest::newRow("poll time read") << "" << "PollTime=\"0\"" << "" << "24=00000000";
}

void TestCompiler::accessRecord()
{
    QFETCH(QString, keys);
    QFETCH(QString, readRow);
    QFETCH(QString, writeRow);
    QFETCH(QString, bytes);
    Project p;
    p.parGen(keys);
    p.access("<row " + readRow + "/>", "<row " + writeRow + "/>");
    Compiler c;
    const CompileResult r = c.Compile_All(p.paths());
    QVERIFY(r.ok);
    QCOMPARE(r.recordCount, 1);
    QCOMPARE(c.Bank2_Length, 48);
    QVERIFY(r.notes.isEmpty());
    expectBytes(c.bank2Bytes(), bytes);
    // Every compiled record must also keep the 1.0f scale at bytes 44..47.
    expectBytes(c.bank2Bytes(), "43=000000803F");
}

void TestCompiler::accessSections_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("access");   // null: no file
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("services"); // hex of byte 8 of each record
    // The second row is disabled with a lower-case "n".
    const QString rows3 = "<row Instance=\"1\"/><row Enable=\"n\" Instance=\"2\"/><row Instance=\"3\"/>";
    QTest::newRow("out: read rows, lower-case n skipped")
        << "" << "<BACnet_Master_Access><BACnet_Read>" + rows3 + "</BACnet_Read><BACnet_Write><row/></BACnet_Write></BACnet_Master_Access>"
        << 2 << "0C0C";
    QTest::newRow("in: write rows only")
        << "<DMX_DMX>0</DMX_DMX>" << "<BACnet_Master_Access><BACnet_Read>" + rows3 + "</BACnet_Read><BACnet_Write><row/></BACnet_Write></BACnet_Master_Access>"
        << 1 << "0F";
    QTest::newRow("out with 0 channels: write rows")
        << "<DMX_Num_Channels>0</DMX_Num_Channels>" << "<BACnet_Master_Access><BACnet_Read>" + rows3 + "</BACnet_Read><BACnet_Write><row/><row/></BACnet_Write></BACnet_Master_Access>"
        << 2 << "0F0F";
    // Only an Enable of exactly "N" or "n" skips a row: blank, missing, other text and " N " with
    // blanks are all kept.
    QTest::newRow("enable blank, missing, other kept")
        << "" << "<BACnet_Master_Access><BACnet_Read><row Enable=\"\"/><row/><row Enable=\"x\"/><row Enable=\" N \"/></BACnet_Read></BACnet_Master_Access>"
        << 3 << "0C0C0C";
    QTest::newRow("no file") << "" << QString() << 0 << "";
    QTest::newRow("section missing") << "" << "<BACnet_Master_Access><BACnet_Write><row/></BACnet_Write></BACnet_Master_Access>"
        << 0 << "";
    // The root's name is not checked, text and elements other than row are ignored, and every
    // BACnet_Read section contributes rows.
    QTest::newRow("other root name, text and other elements")
        << "" << "<X>text<BACnet_Read>t<row/><item/></BACnet_Read><BACnet_Read><row/></BACnet_Read></X>"
        << 2 << "0C0C";
}

void TestCompiler::accessSections()
{
    QFETCH(QString, keys);
    QFETCH(QString, access);
    QFETCH(int, count);
    QFETCH(QString, services);
    Project p;
    p.parGen(keys);
    if (!access.isNull())
        p.write("BACnet_Master_Access.xml", access.toUtf8());
    Compiler c;
    const CompileResult r = c.Compile_All(p.paths());
    QVERIFY(r.ok);
    QCOMPARE(r.recordCount, count);
    QCOMPARE(c.Bank2_Length, count * 48);
    // Besides the records, bank 1 must carry the count at 260 and the table address 0x5C000 at
    // 252, whatever the count is.
    QCOMPARE(loadLE32(c.Bank1_Image.data() + 260), uint32_t(count));
    QCOMPARE(loadLE32(c.Bank1_Image.data() + 252), 0x5C000u);
    QByteArray got;
    for (int i = 0; i < count; ++i)
        got += char(c.Bank2_Image[size_t(i * 48 + 8)]);
    QCOMPARE(got.toHex().toUpper(), services.toLatin1());
}

void TestCompiler::moreThan1024EntriesStopAtTable()
{
    Project p;
    QString rows;
    // Each entry's Position is its index, so the last compiled record can be identified. Only the
    // first 1024 enabled entries are compiled, and a single note reports the cut.
    for (int i = 0; i < 1100; ++i)
        rows += QStringLiteral("<row Enable=\"%1\" Position=\"%2\"/>").arg(i % 100 == 5 ? "N" : "Y").arg(i);
    p.access(rows);
    Compiler c;
    const CompileResult r = c.Compile_All(p.paths());
    QVERIFY(r.ok);
    QCOMPARE(r.recordCount, 1024);
    QCOMPARE(c.Bank2_Length, 1024 * 48);
    QCOMPARE(r.notes.size(), 1);
    QVERIFY2(r.notes[0].contains("1024"), qPrintable(r.notes[0]));
    // 11 disabled entries do not count: entry 1034 (position 1034) is the last compiled.
    QCOMPARE(loadLE16(c.Bank2_Image.data() + 1023 * 48 + 22), 1034);
}

void TestCompiler::moreThan8AddressItemsStopAtRecord()
{
    Project p;
    // The second entry lists ten items. Only eight are stored, the record is still compiled, and
    // the note names entry 2.
    p.access("<row/><row Destination_Length=\"M8\" Destination_Address=\"1,2,3,4,5,6,7,8,9,10\"/>");
    Compiler c;
    const CompileResult r = c.Compile_All(p.paths());
    QVERIFY(r.ok);
    QCOMPARE(r.recordCount, 2);
    QCOMPARE(r.notes.size(), 1);
    QVERIFY2(r.notes[0].contains("entry 2"), qPrintable(r.notes[0]));
    expectBytes(c.bank2Bytes().mid(48), "34=080102030405060708000000803F");
}

void TestCompiler::dmxValues_data()
{
    QTest::addColumn<QStringList>("values");  // null entry: row without Default_Value
    QTest::addColumn<QString>("bytes");       // from offset 2048
    // Each value keeps its low 8 bits: 300 gives 2C, -1 gives FF and 256 gives 00. Text, a missing
    // value, a blank-prefixed number and an empty string give 0, as do the channels past the last
    // row.
    QTest::newRow("cut to low 8 bits") << QStringList{"300", "-1", "256", "abc", QString(), "255", " 5", ""}
                                       << "2048=2CFF000000FF000000";
    QTest::newRow("three rows") << QStringList{"1", "2", "3"} << "2048=01020300";
    QStringList many;
    // Only the first 512 rows fit. Rows 510 and 511 give 510 % 250 + 1 = 11 and 12, so the last
    // two bytes are 0B 0C, and the rows holding 99 are dropped.
    for (int i = 0; i < 600; ++i)
        many << QString::number(i < 512 ? (i % 250) + 1 : 99);
    QTest::newRow("600 rows") << many << "2048=0102 2558=0B0C";
}

void TestCompiler::dmxValues()
{
    QFETCH(QStringList, values);
    QFETCH(QString, bytes);
    Project p;
    p.dmx(values);
    Compiler c;
    QVERIFY(c.Compile_All(p.paths()).ok);
    QCOMPARE(c.Bank1_Length, 2560);
    expectBytes(image1(c), bytes);
}

void TestCompiler::twoCompilesIdentical()
{
    Project p;
    p.parGen("<BACnet_Master_Type>0</BACnet_Master_Type><BACnet_Master_IP_Device_Name>gw</BACnet_Master_IP_Device_Name>");
    p.access("<row IP_Address_Slave_ID=\"10.0.0.1\" Destination_Length=\"M2\" Destination_Address=\"1,2\"/><row/>");
    p.dmx({"1", "2", "3"});
    Compiler c;
    // A second compile with the same Compiler, and a compile with a fresh one, must both give the
    // bytes of the first compile.
    c.Compile_All(p.paths());
    const QByteArray b1 = c.bank1Bytes(), b2 = c.bank2Bytes();
    c.Compile_All(p.paths());
    QCOMPARE(c.bank1Bytes(), b1);
    QCOMPARE(c.bank2Bytes(), b2);
    Compiler fresh;
    fresh.Compile_All(p.paths());
    QCOMPARE(fresh.bank1Bytes(), b1);
    QCOMPARE(fresh.bank2Bytes(), b2);
}

void TestCompiler::laterCompileLeaksNothing()
{
    Project big;
    // The first project sets MS/TP, a long serial name, DMX in, twenty write records with full
    // destinations and 512 DMX values. The nearly empty second project must then give exactly
    // imageA with record count 1, a checksum of 4558 + 1 = 4559 from the single count byte, and a
    // bank 2 equal to that of a fresh Compiler.
    big.parGen("<BACnet_Master_Type>1</BACnet_Master_Type><BACnet_Master_Ser_Device_Name>abcdefghijklmno</BACnet_Master_Ser_Device_Name>"
               "<BACnet_Master_Ser_MAC_Address>9</BACnet_Master_Ser_MAC_Address><DMX_DMX>0</DMX_DMX>"
               "<BACnet_Master_Ser_Max_Master>5</BACnet_Master_Ser_Max_Master>");
    QString rows;
    for (int i = 0; i < 20; ++i)
        rows += "<row IP_Address_Slave_ID=\"3\" Destination_Length=\"M8\" Destination_Address=\"9,9,9,9,9,9,9,9\" OnChange=\"Y\" Enable_Destination=\"Y\"/>";
    big.access(QString(), rows);
    QStringList values;
    for (int i = 0; i < 512; ++i)
        values << "77";
    big.dmx(values);
    Compiler c;
    QCOMPARE(c.Compile_All(big.paths()).recordCount, 20);

    Project small;
    small.access("<row/>");
    const CompileResult r = c.Compile_All(small.paths());
    QCOMPARE(r.recordCount, 1);
    QByteArray want = expectedImageA();
    put32(want, 260, 1);
    put32(want, 2044, 4559);
    QCOMPARE(c.bank1Bytes().toHex(), want.toHex());
    Compiler fresh;
    fresh.Compile_All(small.paths());
    QCOMPARE(c.bank2Bytes().toHex(), fresh.bank2Bytes().toHex());
    // Records past the count are back in their reset state.
    for (int i = 1; i < 20; ++i)
        QVERIFY(c.BACnet_Access_Table[size_t(i)] == resetAccessRecord());
}

void TestCompiler::deletedDmxFileZeroesBlock()
{
    Project p;
    p.dmx({"10", "20", "30"});
    Compiler c;
    c.Compile_All(p.paths());
    QCOMPARE(c.bank1Bytes().mid(2048, 3), QByteArray::fromHex("0A141E"));
    // A DMX file removed between compiles clears the whole 512-byte block, not only the values
    // written before.
    QVERIFY(QFile::remove(p.path("DMX_Default_Values.xml")));
    c.Compile_All(p.paths());
    QCOMPARE(c.bank1Bytes().mid(2048), QByteArray(512, '\0'));
}

void TestCompiler::malformedFileStopsCompile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");   // empty: a folder in place of the file
    // `line` is the line the load error reports, and it is 0 when a folder stands where the file
    // should be.
    QTest::addColumn<int>("line");
    QTest::newRow("ParGen.xml") << "ParGen.xml" << QByteArray("<Par_Gen>\n<BACnet_Master_Port>1</Par_Gen>") << 2;
    QTest::newRow("access file") << "BACnet_Master_Access.xml" << QByteArray("<BACnet_Master_Access><BACnet_Read>") << 1;
    QTest::newRow("DMX file") << "DMX_Default_Values.xml" << QByteArray("<DMX_Default_Values>\n\n<Row Default_Value=\"1></DMX_Default_Values>") << 3;
    QTest::newRow("empty DMX file") << "DMX_Default_Values.xml" << QByteArray(" ") << 1;
    QTest::newRow("folder in place of ParGen.xml") << "ParGen.xml" << QByteArray() << 0;
    // pugixml takes these; they are not well-formed XML all the same.
    QTest::newRow("second top-level element") << "ParGen.xml" << QByteArray("<Par_Gen/>\n<Par_Gen/>") << 2;
    QTest::newRow("ParGen.xml key with an attribute twice")
        << "ParGen.xml" << QByteArray("<Par_Gen>\n<DMX_DMX a=\"1\" a=\"2\">1</DMX_DMX></Par_Gen>") << 2;
    // Duplicate attributes are refused wherever they appear: in compiled, disabled or nested rows,
    // and in a section that is not compiled.
    QTest::newRow("attribute twice in a compiled row")
        << "BACnet_Master_Access.xml"
        << QByteArray("<BACnet_Master_Access><BACnet_Read>\n<row Mnemonic=\"a\" Instance=\"1\" Mnemonic=\"b\"/>"
                      "</BACnet_Read></BACnet_Master_Access>") << 2;
    QTest::newRow("attribute twice in a known name")
        << "BACnet_Master_Access.xml"
        << QByteArray("<BACnet_Master_Access><BACnet_Read><row/>\n<row Instance=\"1\" Instance=\"1\"/>"
                      "</BACnet_Read></BACnet_Master_Access>") << 2;
    QTest::newRow("attribute twice in a disabled row")
        << "BACnet_Master_Access.xml"
        << QByteArray("<BACnet_Master_Access><BACnet_Read>\n\n<row Enable=\"N\" Enable=\"N\"/>"
                      "</BACnet_Read></BACnet_Master_Access>") << 3;
    QTest::newRow("attribute twice inside a row")
        << "BACnet_Master_Access.xml"
        << QByteArray("<BACnet_Master_Access><BACnet_Read><row>\n<x b=\"\" b=\"\"/></row>"
                      "</BACnet_Read></BACnet_Master_Access>") << 2;
    QTest::newRow("attribute twice in the section not compiled")
        << "BACnet_Master_Access.xml"
        << QByteArray("<BACnet_Master_Access><BACnet_Read/>\n<BACnet_Write><row Enable=\"Y\" Enable=\"N\"/>"
                      "</BACnet_Write></BACnet_Master_Access>") << 2;
    QTest::newRow("DMX row with a value twice")
        << "DMX_Default_Values.xml"
        << QByteArray("<DMX_Default_Values><Row Default_Value=\"1\"/>\n<Row Default_Value=\"1\" Default_Value=\"2\"/>"
                      "</DMX_Default_Values>") << 2;
}

void TestCompiler::malformedFileStopsCompile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    Project p;
    p.parGen("");
    Compiler c;
    QVERIFY(c.Compile_All(p.paths()).ok);
    // Good banks are written first and the time of bank1.bin is noted. After the failed compile
    // the Compiler holds no images, so Write_Banks refuses and the file on disk keeps its time.
    QVERIFY(c.Write_Banks(p.dir.path()).ok);
    const QString bank1 = p.dir.filePath("bin/bank1.bin");
    const QDateTime written = QFileInfo(bank1).lastModified();

    if (text.isEmpty()) {
        QFile::remove(p.path(file.toLatin1().constData()));
        QVERIFY(QDir(p.dir.path()).mkdir(file));
    } else {
        p.write(file.toLatin1().constData(), text);
    }
    const CompileResult r = c.Compile_All(p.paths());
    QVERIFY(!r.ok);
    QCOMPARE(r.malformedFile, p.path(file.toLatin1().constData()));
    QCOMPARE(r.load.line, line);
    QVERIFY(r.errorText().contains(file));
    QVERIFY(!c.hasImages());
    const WriteResult w = c.Write_Banks(p.dir.path());
    QVERIFY(!w.ok);
    QCOMPARE(QFileInfo(bank1).lastModified(), written);
}

void TestCompiler::writeBanksCreatesBin()
{
    Project p;
    p.access("<row/><row/>");
    Compiler c;
    QVERIFY(c.Compile_All(p.paths()).ok);
    // Write_Banks creates the missing bin folder, and two entries give 2 × 48 = 96 bytes of bank
    // 2.
    QVERIFY(!QFileInfo::exists(p.dir.filePath("bin")));
    const WriteResult w = c.Write_Banks(p.dir.path());
    QVERIFY2(w.ok, qPrintable(w.reason));
    QFile f1(p.dir.filePath("bin/bank1.bin")), f2(p.dir.filePath("bin/bank2.bin"));
    QVERIFY(f1.open(QIODevice::ReadOnly));
    QVERIFY(f2.open(QIODevice::ReadOnly));
    QCOMPARE(f1.readAll(), c.bank1Bytes());
    QCOMPARE(f2.readAll(), c.bank2Bytes());
    QCOMPARE(f2.size(), 96);
}

void TestCompiler::writeBanksReportsFailure()
{
    Compiler c;
    QTemporaryDir dir;
    // Before any compile nothing is written.
    QVERIFY(!c.Write_Banks(dir.path()).ok);
    // Compile_Project succeeds on an empty folder. Each failure below names its path in native
    // separators: bin as a file, a configuration folder under that file, and bank1.bin as a
    // folder.
    QVERIFY(c.Compile_Project(ProjectFiles::forConfiguration(dir.path())).ok);

    // "bin" is a file.
    QFile blocker(dir.filePath("bin"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WriteResult w = c.Write_Banks(dir.path());
    QVERIFY(!w.ok);
    QCOMPARE(w.failedFile, QDir::toNativeSeparators(dir.filePath("bin")));
    QVERIFY(!w.reason.isEmpty());

    // The configuration folder's parent is a file: bin cannot be created.
    w = c.Write_Banks(dir.filePath("bin/conf"));
    QVERIFY(!w.ok);
    QVERIFY(w.failedFile.endsWith(QDir::toNativeSeparators("conf/bin")));

    // bank1.bin is a folder: that file is named.
    QVERIFY(QDir(dir.path()).mkpath("c2/bin/bank1.bin"));
    w = c.Write_Banks(dir.filePath("c2"));
    QVERIFY(!w.ok);
    QVERIFY2(w.failedFile.endsWith("bank1.bin"), qPrintable(w.failedFile));
}

QTEST_GUILESS_MAIN(TestCompiler)
#include "tst_compiler.moc"
