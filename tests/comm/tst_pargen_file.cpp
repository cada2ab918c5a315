/*
 * Tests the ParGen settings file in six areas. Values written with writeParGen come back from
 * readParGen equal, with every key present. The written document has a fixed layout: 27 elements
 * in parGenKeys order, integers and flags as numbers, and a version comment after the root. A
 * missing file yields defaults, and a hand-edited file falls back key by key. Malformed XML is
 * reported with its line, and a write under a plain file fails with a message. The range checks of
 * Controllo_Dati are driven by editing a single element of a written file with pugixml and reading
 * it back, so each check also goes through the key names the file uses.
 */
#include "ParGenSamples.h"
#include "TestFiles.h"
#include "comm/ParGenFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace rv318;

namespace {

} // namespace

class TstParGenFile : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void writtenDocument();
    void missingFileGivesDefaults();
    void perKeyFallbacks();
    void malformedFileIsReported();
    void unwritablePathFails();
    void checks_data();
    void checks();
};

// The two samples, plus default values with the type and baud set to -1, which must also survive a
// write and a read.
void TstParGenFile::roundTrip_data()
{
    QTest::addColumn<ParGenValues>("values");
    QTest::newRow("BACnet/IP") << ipSample();
    QTest::newRow("MS/TP") << mstpSample();
    ParGenValues noType;
    noType.BACnet_Master_Type = -1;
    noType.BACnet_Master_Ser_Baud = -1;
    QTest::newRow("no selection") << noType;
}

void TstParGenFile::roundTrip()
{
    QFETCH(ParGenValues, values);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    QString error;
    // The error text is printed if the write fails.
    QVERIFY2(writeParGen(path, values, &error), qPrintable(error));
    const ParGenRead read = readParGen(path);
    QVERIFY(read.load.ok());
    // A written file must hold every key, listed in parGenKeys order.
    QCOMPARE(read.present, parGenKeys());
    // The whole structure is compared, so texts such as "010", " 7 ", an empty port and the -1
    // list positions must come back exactly as set.
    QCOMPARE(read.values, values);
}

void TstParGenFile::writtenDocument()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    QVERIFY(writeParGen(path, mstpSample()));
    const QByteArray bytes = readAll(path);
    // mstpSample leaves IP1 at its default, which is written as 192. The type comes first, written
    // as the number 1.
    QVERIFY(bytes.startsWith("<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type><BACnet_Master_IP1>192<"));
    // The version comment follows the closing root tag, outside the root element.
    QVERIFY(bytes.endsWith("</Par_Gen><!--SW_VERSION = 1.000-->"));
    QVERIFY(bytes.contains("<BACnet_Master_Ser_Baud>8</BACnet_Master_Ser_Baud>"));
    QVERIFY(bytes.contains("<BACnet_Master_EN_GAT>1</BACnet_Master_EN_GAT>"));

    // Parses the saved bytes and lists the element names under the root, to check their number and
    // order against parGenKeys.
    pugi::xml_document doc;
    QVERIFY(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
    QStringList order;
    for (pugi::xml_node n = doc.first_child().first_child(); n; n = n.next_sibling())
        order << QString::fromUtf8(n.name());
    QCOMPARE(order.size(), 27);
    QCOMPARE(order, parGenKeys());

    // A second save replaces the file; the old content leaves nothing behind.
    QVERIFY(writeParGen(path, ParGenValues{}));
    QVERIFY(readAll(path).startsWith("<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type>"));
    QCOMPARE(readAll(path).count("SW_VERSION"), 1);
}

// A missing file is reported as Missing, with default values and no key present. The defaults
// checked here are 512 channels, IP4 "10", GAT4 "1" and DMX_DMX 1.
void TstParGenFile::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    const ParGenRead read = readParGen(dir.filePath(QStringLiteral("ParGen.xml")));
    QCOMPARE(read.load.status, XmlLoad::Missing);
    QCOMPARE(read.values, ParGenValues{});
    QVERIFY(read.present.isEmpty());
    QCOMPARE(read.values.dmxChannelCount(), 512);
    QCOMPARE(read.values.BACnet_Master_IP4, QStringLiteral("10"));
    QCOMPARE(read.values.BACnet_Master_GAT4, QStringLiteral("1"));
    QCOMPARE(read.values.DMX_DMX, 1);
}

void TstParGenFile::perKeyFallbacks()
{
    // Each key falls back on its own, so one bad or missing element does not affect the others
    // read from the same file.
    const ParGenRead read = readParGen(fixture("hand_edited.xml"));
    QVERIFY(read.load.ok());
    const ParGenValues &v = read.values;
    QCOMPARE(v.DMX_Num_Channels, QStringLiteral("24"));      // root named otherwise, keys in any order
    QCOMPARE(v.dmxChannelCount(), 24);
    QCOMPARE(v.BACnet_Master_IP1, QStringLiteral("010"));   // first occurrence counts
    QCOMPARE(v.BACnet_Master_IP2, QString());                // present but empty
    QCOMPARE(v.BACnet_Master_IP3, QStringLiteral("0"));      // not a single text: default
    // IP3 counts as absent because its element held no single text. A Type element with a
    // non-integer text still counts as present, below, even though its value falls back to 0.
    QVERIFY(!read.has(QStringLiteral("BACnet_Master_IP3")));
    QCOMPARE(v.BACnet_Master_Type, 0);                      // not an integer
    QVERIFY(read.has(QStringLiteral("BACnet_Master_Type")));
    QCOMPARE(v.DMX_DMX, 1);                                 // not an integer: OUT
    QCOMPARE(v.BACnet_Master_Ser_Baud, 8);
    QCOMPARE(v.BACnet_Master_Ser_Par, -1);
    QCOMPARE(v.BACnet_Master_EN_GAT, false);                // only "1" ticks it
    QCOMPARE(v.BACnet_Master_IP_Device_Name, QStringLiteral("Gate é"));
    QCOMPARE(v.BACnet_Master_Port, QStringLiteral("47808"));  // missing
    QVERIFY(!read.has(QStringLiteral("BACnet_Master_Port")));
}

void TstParGenFile::malformedFileIsReported()
{
    // The malformed fixture must be reported with its line, 2, and with the file name in the
    // description. The values stay at their defaults.
    const QString path = fixture("malformed.xml");
    const ParGenRead read = readParGen(path);
    QCOMPARE(read.load.status, XmlLoad::Malformed);
    QCOMPARE(read.load.line, 2);
    QVERIFY(read.load.describe(path).contains(QStringLiteral("malformed.xml")));
    QCOMPARE(read.values, ParGenValues{});
}

void TstParGenFile::unwritablePathFails()
{
    QTemporaryDir dir;
    // A plain file is created, and then a write is asked for under it as if it were a folder, so
    // the write must fail and give an error text.
    const QString file = dir.filePath(QStringLiteral("plain"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QString error;
    QVERIFY(!writeParGen(file + QStringLiteral("/ParGen.xml"), ParGenValues{}, &error));
    QVERIFY(!error.isEmpty());
}

// Each row selects the type and gateway flag, sets one key to a text, and expects either a pass
// (-1) or the Lang_Table entry with the control that the check names.
void TstParGenFile::checks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("gateway");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");      // Lang_Table entry, -1 for a pass
    QTest::addColumn<QString>("control");

    struct Bound {
        const char *key;
        const char *control;
        const char *low;
        const char *high;
        const char *belowLow;
        const char *aboveHigh;
        int entry;
    };
    // Checked with type 0 and the gateway ticked, so the GAT keys are checked too.
    const Bound ip[] = {
        {"BACnet_Master_IP1", "E_IP1", "0", "255", "-1", "256", 425},
        {"BACnet_Master_IP2", "E_IP2", "0", "255", "-1", "256", 426},
        {"BACnet_Master_IP3", "E_IP3", "0", "255", "-1", "256", 427},
        {"BACnet_Master_IP4", "E_IP4", "0", "255", "-1", "256", 428},
        {"BACnet_Master_SM1", "E_SM1", "0", "255", "-1", "256", 429},
        {"BACnet_Master_SM2", "E_SM2", "0", "255", "-1", "256", 430},
        {"BACnet_Master_SM3", "E_SM3", "0", "255", "-1", "256", 431},
        {"BACnet_Master_SM4", "E_SM4", "0", "255", "-1", "256", 432},
        {"BACnet_Master_GAT1", "E_GAT1", "0", "255", "-1", "256", 433},
        {"BACnet_Master_GAT2", "E_GAT2", "0", "255", "-1", "256", 434},
        {"BACnet_Master_GAT3", "E_GAT3", "0", "255", "-1", "256", 435},
        {"BACnet_Master_GAT4", "E_GAT4", "0", "255", "-1", "256", 436},
        {"BACnet_Master_Port", "E_PORT", "0", "65535", "-1", "65536", 437},
        {"BACnet_Master_Dev_Instance", "E_BACnet_Dev_Ide", "0", "4194303", "-1", "4194304", 438},
        {"BACnet_Master_TimeOut_Polling", "E_BACnet_TO_Poll", "0", "1000000000", "-1", "1000000001", 576},
    };
    // Checked with type 1. Max_Master and Max_Info_Frames have 1 as their lowest accepted value,
    // so 0 fails.
    const Bound mstp[] = {
        {"BACnet_Master_Ser_MAC_Address", "E_BACnet_Ser_ID", "0", "127", "-1", "128", 439},
        {"BACnet_Master_Ser_Max_Master", "E_BACnet_Ser_MaxMaster", "1", "127", "0", "128", 440},
        {"BACnet_Master_Ser_Max_Info_Frames", "E_BACnet_Ser_MaxInfoFrames", "1", "100", "0", "101", 441},
        {"BACnet_Master_Ser_Dev_Instance", "E_BACnetSer_Dev_Ide", "0", "4194303", "-1", "4194304", 557},
    };
    // Six rows per bound: the inclusive low and high limits pass, and one below, one above, an
    // empty text and "1a" fail with the bound's entry. That gives 90 rows for the IP bounds and 24
    // for MS/TP.
    auto rows = [](int type, const Bound &b, bool gateway) {
        const QString tag = QStringLiteral("t%1 %2 ").arg(type).arg(QLatin1String(b.key));
        const QString key = QString::fromLatin1(b.key), control = QString::fromLatin1(b.control);
        QTest::newRow(qPrintable(tag + QStringLiteral("low"))) << type << gateway << key << QString::fromLatin1(b.low) << -1 << QString();
        QTest::newRow(qPrintable(tag + QStringLiteral("high"))) << type << gateway << key << QString::fromLatin1(b.high) << -1 << QString();
        QTest::newRow(qPrintable(tag + QStringLiteral("below"))) << type << gateway << key << QString::fromLatin1(b.belowLow) << b.entry << control;
        QTest::newRow(qPrintable(tag + QStringLiteral("above"))) << type << gateway << key << QString::fromLatin1(b.aboveHigh) << b.entry << control;
        QTest::newRow(qPrintable(tag + QStringLiteral("empty"))) << type << gateway << key << QString() << b.entry << control;
        QTest::newRow(qPrintable(tag + QStringLiteral("letters"))) << type << gateway << key << QStringLiteral("1a") << b.entry << control;
    };
    for (const Bound &b : ip)
        rows(0, b, true);
    for (const Bound &b : mstp)
        rows(1, b, false);

    const QString port = QStringLiteral("BACnet_Master_Port");
    QTest::newRow("t0 port 10000") << 0 << false << port << QStringLiteral("10000") << 437 << QStringLiteral("E_PORT");
    QTest::newRow("t0 port 9999") << 0 << false << port << QStringLiteral("9999") << -1 << QString();
    // A leading zero is accepted: "010" is read as a number, not refused as text.
    QTest::newRow("t0 leading zero") << 0 << false << QStringLiteral("BACnet_Master_IP1") << QStringLiteral("010") << -1 << QString();
    // 4294967296 is 2 to the power 32, which would wrap to 0 in 32 bits and pass. Expecting entry
    // 576 shows the value is refused instead.
    QTest::newRow("t0 beyond 32 bits") << 0 << false << QStringLiteral("BACnet_Master_TimeOut_Polling")
                                       << QStringLiteral("4294967296") << 576 << QStringLiteral("E_BACnet_TO_Poll");
    // With the gateway unticked its octets are not checked, so 999 passes.
    QTest::newRow("t0 gateway unticked 999") << 0 << false << QStringLiteral("BACnet_Master_GAT1") << QStringLiteral("999") << -1 << QString();
    // Only the selected variant is checked.
    QTest::newRow("t1 IP 999") << 1 << false << QStringLiteral("BACnet_Master_IP1") << QStringLiteral("999") << -1 << QString();
    QTest::newRow("t1 gateway ticked 999") << 1 << true << QStringLiteral("BACnet_Master_GAT1") << QStringLiteral("999") << -1 << QString();
    QTest::newRow("t1 port 10000") << 1 << false << port << QStringLiteral("10000") << -1 << QString();
    QTest::newRow("t0 MAC 999") << 0 << false << QStringLiteral("BACnet_Master_Ser_MAC_Address") << QStringLiteral("999") << -1 << QString();
    // Type -1, and type 5 below, check neither variant's fields, so 999 passes in both IP1 and the
    // MAC address.
    QTest::newRow("t-1 IP 999") << -1 << true << QStringLiteral("BACnet_Master_IP1") << QStringLiteral("999") << -1 << QString();
    QTest::newRow("t5 MAC 999") << 5 << false << QStringLiteral("BACnet_Master_Ser_MAC_Address") << QStringLiteral("999") << -1 << QString();

    const QString dmx = QStringLiteral("DMX_Num_Channels"), channel = QStringLiteral("E_DMX_Num_Channel");
    // The channel count must lie between 24 and 512 for every type, including -1.
    for (int type : {0, 1, -1}) {
        const QString tag = QStringLiteral("t%1 channels ").arg(type);
        QTest::newRow(qPrintable(tag + QStringLiteral("23"))) << type << false << dmx << QStringLiteral("23") << 584 << channel;
        QTest::newRow(qPrintable(tag + QStringLiteral("24"))) << type << false << dmx << QStringLiteral("24") << -1 << QString();
        QTest::newRow(qPrintable(tag + QStringLiteral("512"))) << type << false << dmx << QStringLiteral("512") << -1 << QString();
        QTest::newRow(qPrintable(tag + QStringLiteral("513"))) << type << false << dmx << QStringLiteral("513") << 584 << channel;
        QTest::newRow(qPrintable(tag + QStringLiteral("empty"))) << type << false << dmx << QString() << 584 << channel;
        QTest::newRow(qPrintable(tag + QStringLiteral("letters"))) << type << false << dmx << QStringLiteral("many") << 584 << channel;
    }
}

void TstParGenFile::checks()
{
    QFETCH(int, type);
    QFETCH(bool, gateway);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(QString, control);

    // Write the one field through the file, so the key name is checked as well.
    ParGenValues v;
    v.BACnet_Master_Type = type;
    v.BACnet_Master_EN_GAT = gateway;
    // Default values with only the type and gateway set must pass, so a failure after the edit can
    // only come from the edited key.
    QVERIFY(Controllo_Dati(v).ok());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    QVERIFY(writeParGen(path, v));
    pugi::xml_document doc;
    QVERIFY(loadXmlFile(path, doc).ok());
    // A null node means the file does not use this key name, and the failure message prints the
    // key.
    pugi::xml_node node = doc.first_child().child(key.toLatin1().constData());
    QVERIFY2(node, qPrintable(key));
    node.text().set(text.toUtf8().constData());
    QVERIFY(saveXmlFile(doc, path));
    // Read back through readParGen, so the parser's rules apply to the edited text before the
    // check sees it.
    const ParGenValues edited = readParGen(path).values;

    const ParGenCheck c = Controllo_Dati(edited);
    QCOMPARE(c.langIndex, expected);
    QCOMPARE(c.ok(), expected < 0);
    QCOMPARE(c.control, control);
    // The failing key is compared only when the check fails.
    if (!c.ok())
        QCOMPARE(c.key, key);
}

QTEST_GUILESS_MAIN(TstParGenFile)
#include "tst_pargen_file.moc"
