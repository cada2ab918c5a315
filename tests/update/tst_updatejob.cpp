// The flasher job file, element by element, and the address text rules of the update window.

#include "common/XmlFile.h"
#include "update/IpText.h"
#include "update/UpdateJob.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace rv318;

namespace {

using Children = QList<QPair<QString, QString>>;

// Expected paths are built with native separators because the job file's paths are compared text
// for text in that form.
QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// One operation as the job table gives it.
Children operation(const QString &file, const char *start, const char *bank, bool readBack, const char *writeCss,
                   const char *addressCss, bool last)
{
    // Builds the sixteen children in the exact order the job file must hold. The values shared by
    // every operation are an empty protection entry and IP, no jumps before, ports 2008/2007, no
    // erase, memory type 0 and command 0x0B; only the last operation returns to the application.
    return {{"Ope_Protection_Enabled", ""}, {"Ope_GoToBoot_Before", "0"}, {"Ope_GoToApp_Before", "0"},
            {"Ope_IP_Address", ""},         {"Ope_Port", "2008"},        {"Ope_Port_Sec", "2007"},
            {"Ope_Erase_Memory", "0"},      {"Ope_FileName", file},      {"Ope_Start_Address", start},
            {"Ope_Memory_Type", "0"},       {"Ope_Bank_Type", bank},     {"Ope_Read_Back", readBack ? "1" : "0"},
            {"Ope_Write_CSS", writeCss},    {"Ope_Address_CSS", addressCss},
            {"Ope_Command_CSS", "0x0B"},    {"Ope_GoToApp_After", last ? "1" : "0"}};
}

// Flattens an element into ordered (name, text) pairs, so a comparison catches wrong order, extra
// or missing children, not only wrong values.
Children childrenOf(pugi::xml_node node)
{
    Children out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        out.append({QString::fromUtf8(c.name()), nodeText(c)});
    return out;
}

} // namespace

class TstUpdateJob : public QObject {
    Q_OBJECT
private slots:
    void jobFile_data();
    void jobFile();
    void jobReplacesEarlierJob();
    void jobUnwritablePlace();
    void flasherLaunchChoice();
    void validIp_data();
    void validIp();
    void dottedAddress_data();
    void dottedAddress();
};

// The read-back columns matter only for an image that is written. In "configuration only",
// readFirm is set but no firmware operation exists to carry it.
void TstUpdateJob::jobFile_data()
{
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<bool>("readFirm");
    QTest::addColumn<bool>("conf");
    QTest::addColumn<bool>("readConf");
    QTest::newRow("firmware only") << true << true << false << true;
    QTest::newRow("both") << true << true << true << true;
    QTest::newRow("configuration only") << false << true << true << true;
    QTest::newRow("neither") << false << true << false << true;
    QTest::newRow("both, no firmware read-back") << true << false << true << true;
    QTest::newRow("both, no configuration read-back") << true << true << true << false;
    QTest::newRow("both, no read-back") << true << false << true << false;
}

// Writes a job into a scratch folder, reads it back, and compares the top level, the protections
// and each operation in order.
void TstUpdateJob::jobFile()
{
    QFETCH(bool, firmware);
    QFETCH(bool, readFirm);
    QFETCH(bool, conf);
    QFETCH(bool, readConf);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exeDir = native(dir.path());
    const QString masterDir = native(dir.filePath("MASTER"));
    // The blank in the folder name checks that a path with a space is written unchanged.
    const QString confPath = native(dir.filePath("PROJECTS/Plant A"));

    UpdateJob job;
    job.IP_Address_Dev = QStringLiteral("192.168.2.205");
    job.Firmware = firmware;
    job.Read_Firm = readFirm;
    job.Conf = conf;
    job.Read_Conf = readConf;
    job.Master_Dir = masterDir;
    job.Conf_Path = confPath;
    const QString path = exeDir + QDir::separator() + "Ethernet_Update.xml";
    QString error;
    QVERIFY2(Compile_XML_Parameter(job, path, &error), qPrintable(error));

    pugi::xml_document doc;
    QVERIFY(loadXmlFile(path, doc).ok());
    const pugi::xml_node root = documentRoot(doc);
    QCOMPARE(QString::fromUtf8(root.name()), QStringLiteral("Ethernet_Update"));
    const Children top = childrenOf(root);
    // Protections and Operations are compared here by name and text only; their children are
    // checked separately below.
    const Children expectedTop = {{"Version", "1000"},
                                  {"Title", "Tarvik - RV318-K205 Ethernet Update"},
                                  {"IP_Address_Dev", "192.168.2.205"},
                                  {"Application_Port", "10000"},
                                  {"Boot_Port", "2008"},
                                  {"Boot_Port_Sec", "2007"},
                                  {"Address_Protection", "0x78000"},
                                  {"Protections", ""},
                                  {"Operations", ""}};
    QCOMPARE(top, expectedTop);
    // Exactly two Protection entries, in this order.
    QCOMPARE(childrenOf(root.child("Protections")), (Children{{"Protection", "0x4AC"}, {"Protection", "0x4AD"}}));

    QList<Children> expected;
    // Configuration images are expected in the bin folder under Conf_Path.
    const QString bin = confPath + QDir::separator() + "bin" + QDir::separator();
    // The firmware operation is last only when no configuration follows. In "both", it gets
    // GoToApp_After 0 and bank1 gets 1.
    if (firmware)
        expected << operation(masterDir + QDir::separator() + "sim318-K205.sim", "0x8000", "1", readFirm, "1",
                              "0x78100", !conf);
    if (conf) {
        // Bank2 is written before bank1; both use bank type 2 and take read-back from Read_Conf.
        expected << operation(bin + "bank2.bin", "0x5C000", "2", readConf, "0", "0x50100", false);
        expected << operation(bin + "bank1.bin", "0x68000", "2", readConf, "0", "0x50100", true);
    }
    QList<Children> actual;
    for (pugi::xml_node op = root.child("Operations").first_child(); op; op = op.next_sibling()) {
        QCOMPARE(QString::fromUtf8(op.name()), QStringLiteral("Operation"));
        actual << childrenOf(op);
    }
    // Comparing counts first gives a clear failure; "neither" expects no operations at all.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i)
        QCOMPARE(actual[i], expected[i]);
}

// A second compile to the same path replaces the first job. The folder listing shows that no
// temporary or backup file is left beside it.
void TstUpdateJob::jobReplacesEarlierJob()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Ethernet_Update.xml");
    UpdateJob job;
    job.IP_Address_Dev = QStringLiteral("10.0.0.1");
    QVERIFY(Compile_XML_Parameter(job, path));
    job.IP_Address_Dev = QStringLiteral("10.0.0.2");
    job.Firmware = false;
    job.Conf = false;
    QVERIFY(Compile_XML_Parameter(job, path));
    pugi::xml_document doc;
    QVERIFY(loadXmlFile(path, doc).ok());
    QCOMPARE(nodeText(documentRoot(doc).child("IP_Address_Dev")), QStringLiteral("10.0.0.2"));
    QVERIFY(documentRoot(doc).child("Operations"));
    // Operations stays present but empty when nothing is written.
    QVERIFY(!documentRoot(doc).child("Operations").first_child());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Ethernet_Update.xml"});
}

// A regular file stands where a folder of the path should be, so writing must fail and fill error.
void TstUpdateJob::jobUnwritablePlace()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    QVERIFY(!Compile_XML_Parameter(UpdateJob{}, dir.filePath("file/Ethernet_Update.xml"), &error));
    QVERIFY(!error.isEmpty());
}

// The flasher inside the workspace takes precedence over the one beside the executable.
void TstUpdateJob::flasherLaunchChoice()
{
    QTemporaryDir root, appDir;
    // Quotes and blanks in the workspace's name stay inside the one argument.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("x\" \"--evil a\"b")));
    QDir workspace(root.filePath(QStringLiteral("x\" \"--evil a\"b")));
    // Not in the workspace: the one beside the executable, told where the job is.
    FlasherLaunch launch = flasherLaunch(native(workspace.path()), native(appDir.path()));
    QCOMPARE(launch.program, native(appDir.filePath(Flasher_File_Name)));
    QCOMPARE(launch.arguments, QStringList{native(workspace.filePath("Ethernet_Update.xml"))});
    // In the workspace: that one, with no arguments, reading the job beside itself.
    QFile flasher(workspace.filePath(Flasher_File_Name));
    QVERIFY(flasher.open(QIODevice::WriteOnly));
    flasher.close();
    launch = flasherLaunch(native(workspace.path()), native(appDir.path()));
    QCOMPARE(launch.program, native(workspace.filePath(Flasher_File_Name)));
    QVERIFY(launch.arguments.isEmpty());
}

// Valid_IP tolerates blanks around each part and returns the parts trimmed. It needs exactly four
// parts, each 0 to 255.
void TstUpdateJob::validIp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("plain") << "192.168.2.205" << true << QStringList{"192", "168", "2", "205"};
    QTest::newRow("blanks around parts") << " 10 . 0 . 0 . 1 " << true << QStringList{"10", "0", "0", "1"};
    QTest::newRow("edges") << "0.0.255.255" << true << QStringList{"0", "0", "255", "255"};
    QTest::newRow("three parts") << "192.168.2" << false << QStringList{};
    QTest::newRow("256") << "192.168.2.256" << false << QStringList{};
    QTest::newRow("letters") << "a.b.c.d" << false << QStringList{};
    QTest::newRow("empty") << "" << false << QStringList{};
    QTest::newRow("no dot") << "192" << false << QStringList{};
    QTest::newRow("five parts") << "1.2.3.4.5" << false << QStringList{};
    QTest::newRow("negative") << "1.2.3.-1" << false << QStringList{};
    QTest::newRow("empty part") << "1..3.4" << false << QStringList{};
}

// Parts are compared only for valid rows, as their content after a failure is not defined by the
// test.
void TstUpdateJob::validIp()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QStringList, parts);
    QString a, b, c, d;
    QCOMPARE(Valid_IP(text, a, b, c, d), valid);
    if (valid)
        QCOMPARE((QStringList{a, b, c, d}), parts);
}

// parseDottedIPv4 is strict: no blanks or signs, at most three decimal digits per field, and
// exactly four fields. Leading zeros read as decimal, so 010 is 10, not 8. Zero, multicast and
// broadcast addresses parse but are not device addresses, while loopback is.
void TstUpdateJob::dottedAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<bool>("device");
    QTest::newRow("loopback") << "127.0.0.1" << true << true;
    QTest::newRow("device") << "192.168.2.205" << true << true;
    QTest::newRow("leading zeros are decimal") << "010.0.0.1" << true << true;
    QTest::newRow("999") << "999" << false << false;
    QTest::newRow("999 in a field") << "999.0.0.1" << false << false;
    QTest::newRow("a") << "a.0.0.1" << false << false;
    QTest::newRow("empty field") << ".0.0.1" << false << false;
    QTest::newRow("blank in field") << " 1.0.0.1" << false << false;
    QTest::newRow("sign") << "+1.0.0.1" << false << false;
    QTest::newRow("four digits") << "0001.0.0.1" << false << false;
    QTest::newRow("host name") << "localhost" << false << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false << false;
    QTest::newRow("zero network") << "0.0.0.0" << true << false;
    QTest::newRow("multicast") << "224.0.0.1" << true << false;
    QTest::newRow("broadcast") << "255.255.255.255" << true << false;
}

void TstUpdateJob::dottedAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, parsed);
    QFETCH(bool, device);
    // isDeviceAddress is asked only about values that parsed.
    const std::optional<uint32_t> address = parseDottedIPv4(text);
    QCOMPARE(address.has_value(), parsed);
    if (address)
        QCOMPARE(isDeviceAddress(*address), device);
    // Worked value: 192, 168, 2 and 205 are C0, A8, 02 and CD, with the first field in the highest
    // byte.
    if (text == QStringLiteral("192.168.2.205"))
        QCOMPARE(*address, 0xC0A802CDu);
}

QTEST_MAIN(TstUpdateJob)
#include "tst_updatejob.moc"
