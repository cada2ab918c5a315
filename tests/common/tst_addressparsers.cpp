/*
 * Checks the address parsers against data tables: Parse_IP, Parse_IP_Port, Check_KNX_Address and
 * Is_KNX_Group_Form. Parse_IP returns true on error, while Parse_IP_Port returns true on success,
 * so the two use opposite senses. Check_KNX_Address returns 0 for an accepted address and 1 for a
 * refused one. Every row also checks the expected contents of the output bytes, including after a
 * failure.
 */
#include "common/AddressParsers.h"

#include <QTest>

using namespace rv318;

class TestAddressParsers : public QObject {
    Q_OBJECT
private slots:
    void parseIp_data();
    void parseIp();
    void parseIpEmptyLeavesOutputs();
    void parseIpPort_data();
    void parseIpPort();
    void knx_data();
    void knx();
};

void TestAddressParsers::parseIp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("valid") << "192.168.0.15" << false << QByteArray("\xC0\xA8\x00\x0F", 4);
    QTest::newRow("first out of range") << "256.1.1.1" << true << QByteArray("\x00\x01\x01\x01", 4);
    QTest::newRow("three parts") << "192.168.0" << true << QByteArray("\xC0\xA8\x00\x00", 4);
    QTest::newRow("five parts") << "192.168.0.15.1" << true << QByteArray("\xC0\xA8\x00\x00", 4);
    QTest::newRow("empty part") << "1..2.3" << true << QByteArray("\x01\x00\x02\x03", 4);
    // Parse_IP does not trim blanks, but Parse_IP_Port does (the "blanks trimmed" row there).
    QTest::newRow("blanks not trimmed") << "1.2.3. 4" << true << QByteArray("\x01\x02\x03\x00", 4);
    QTest::newRow("letters") << "a.2.3.4" << true << QByteArray("\x00\x02\x03\x04", 4);
    QTest::newRow("negative") << "1.-2.3.4" << true << QByteArray("\x01\x00\x03\x04", 4);
    QTest::newRow("zeros") << "0.0.0.0" << false << QByteArray("\x00\x00\x00\x00", 4);
}

void TestAddressParsers::parseIp()
{
    QFETCH(QString, text);
    QFETCH(bool, error);
    QFETCH(QByteArray, bytes);
    // Starting every output at 9 shows whether the parser wrote a byte or left it untouched.
    uint8_t b[4] = {9, 9, 9, 9};
    QCOMPARE(Parse_IP(text, b[0], b[1], b[2], b[3]), error);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b), 4), bytes);
}

void TestAddressParsers::parseIpEmptyLeavesOutputs()
{
    uint8_t b[4] = {9, 8, 7, 6};
    // Empty text reports an error. The four different starting values then show that no output was
    // written.
    QVERIFY(Parse_IP(QString(), b[0], b[1], b[2], b[3]));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b), 4), QByteArray("\x09\x08\x07\x06"));
}

void TestAddressParsers::parseIpPort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("port");
    // Every failing row expects all four bytes and the port cleared to zero, although they start
    // at 9.
    const QByteArray zero(4, '\0');
    const QByteArray addr("\xC0\xA8\x00\x0F", 4);
    QTest::newRow("valid") << "192.168.0.15:47808" << true << addr << 47808;
    QTest::newRow("blanks trimmed") << " 192 . 168 . 0 . 15 : 47808 " << true << addr << 47808;
    QTest::newRow("no port") << "192.168.0.15" << false << zero << 0;
    QTest::newRow("colon, no port") << "192.168.0.15:" << false << zero << 0;
    // 65536 does not fit the 16-bit port and is refused, while 0 is accepted.
    QTest::newRow("port 65536") << "192.168.0.15:65536" << false << zero << 0;
    QTest::newRow("port 0") << "192.168.0.15:0" << true << addr << 0;
    QTest::newRow("octet 256") << "192.168.0.256:1" << false << zero << 0;
    QTest::newRow("five parts") << "1.2.3.4.5:80" << false << zero << 0;
    QTest::newRow("empty") << "" << false << zero << 0;
    // Text without any dot is refused even when it has a port.
    QTest::newRow("no dot") << "1:80" << false << zero << 0;
}

void TestAddressParsers::parseIpPort()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    QFETCH(int, port);
    uint8_t b[4] = {9, 9, 9, 9};
    uint16_t p = 9;
    QCOMPARE(Parse_IP_Port(text, b[0], b[1], b[2], b[3], p), ok);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b), 4), bytes);
    QCOMPARE(int(p), port);
}

void TestAddressParsers::knx_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("allowZero");
    QTest::addColumn<int>("result");
    // Group addresses accept up to 31/7/255 in three parts, up to 2047 after the slash in two
    // parts, and up to 65535 as one number. 0/0/0, 0/0 and 0 are refused even with zero allowed.
    QTest::newRow("g 31/7/255") << "31/7/255" << true << true << 0;
    QTest::newRow("g 0/0/0") << "0/0/0" << true << true << 1;
    QTest::newRow("g 32/0/1") << "32/0/1" << true << true << 1;
    QTest::newRow("g 1/8/1") << "1/8/1" << true << true << 1;
    QTest::newRow("g 1/2048") << "1/2048" << true << true << 1;
    QTest::newRow("g 1/2047") << "1/2047" << true << true << 0;
    QTest::newRow("g 0/0") << "0/0" << true << true << 1;
    QTest::newRow("g 0") << "0" << true << true << 1;
    QTest::newRow("g 65535") << "65535" << true << true << 0;
    QTest::newRow("g 65536") << "65536" << true << true << 1;
    QTest::newRow("g 1/2/3/4") << "1/2/3/4" << true << true << 1;
    QTest::newRow("g with dot") << "1.2" << true << true << 1;
    QTest::newRow("g blanks trimmed") << " 1 / 2 " << true << true << 0;
    QTest::newRow("g letters") << "a/1" << true << true << 1;
    // Individual addresses go up to 15.15.255. 0.0.0 follows allowZero, and a single 0 is refused
    // even with zero allowed.
    QTest::newRow("i 15.15.255") << "15.15.255" << false << true << 0;
    QTest::newRow("i 0.0.0 zero allowed") << "0.0.0" << false << true << 0;
    QTest::newRow("i 0.0.0 zero refused") << "0.0.0" << false << false << 1;
    QTest::newRow("i 16.0.1") << "16.0.1" << false << true << 1;
    QTest::newRow("i 1/2/3") << "1/2/3" << false << true << 1;
    QTest::newRow("i 1.2.3.4") << "1.2.3.4" << false << true << 1;
    QTest::newRow("i single 1") << "1" << false << true << 0;
    QTest::newRow("i single 0") << "0" << false << true << 1;
    // One dot with out-of-range parts still passes.
    QTest::newRow("i one dot taken as is") << "99.99" << false << true << 0;
}

void TestAddressParsers::knx()
{
    QFETCH(QString, text);
    QFETCH(bool, group);
    QFETCH(bool, allowZero);
    QFETCH(int, result);
    QCOMPARE(Check_KNX_Address(text, group, allowZero), result);
    // Every row also checks that the group form is detected exactly when the text has no dot.
    QCOMPARE(Is_KNX_Group_Form(text), !text.contains(u'.'));
}

QTEST_GUILESS_MAIN(TestAddressParsers)
#include "tst_addressparsers.moc"
