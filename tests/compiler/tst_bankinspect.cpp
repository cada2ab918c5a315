// The bank file reader against images built here byte by byte from the device's layout.

#include "compiler/BankInspect.h"

#include "BankImageA.h"

#include <QtTest>
#include <cstring>

using namespace rv318;

namespace {

using testimages::put16;
using testimages::put32;

// The image of a configuration folder without project files, with its checksum.
QByteArray imageA() { return testimages::expectedImageA(); }

// Returns the text of the first field called `name`, or the marker "<absent>", so a missing field
// fails a comparison with a visible value instead of matching an empty text.
QString fieldText(const Bank1Decoded &d, const QString &name)
{
    for (const BankField &f : d.fields)
        if (f.name == name)
            return f.text;
    return QStringLiteral("<absent>");
}

// Builds one bank 2 record. It is all zeros except bytes 46 and 47, which together with the zeroed
// bytes 44 and 45 form the little-endian float 1.0f that bank2Records expects as the scale. Each
// (offset, bytes) pair then overwrites in place without changing the size, and where two pairs
// overlap the later one wins.
QByteArray record(std::initializer_list<std::pair<int, QByteArray>> bytes)
{
    QByteArray r(layout::Bank2_Record_Size, '\0');
    r[46] = char(0x80);
    r[47] = 0x3F;
    for (const auto &[off, data] : bytes)
        r.replace(off, data.size(), data);
    return r;
}

} // namespace

class TestBankInspect : public QObject {
    Q_OBJECT
private slots:
    // The fixture image must decode with no problems and no warnings. The master type comes out as
    // -1 here and as 0 once settingsDecoded writes 0x04 to byte 96. An untouched DMX block yields
    // an empty dmxNonZero list.
    void imageAReadsClean()
    {
        const Bank1Decoded d = decodeBank1(imageA());
        QVERIFY2(d.ok(), qPrintable(d.problems.join('\n')));
        QVERIFY2(d.warnings.isEmpty(), qPrintable(d.warnings.join('\n')));
        QCOMPARE(d.storedChecksum, 4558u);
        QCOMPARE(d.computedChecksum, 4558u);
        QCOMPARE(d.masterType, -1);
        QCOMPARE(fieldText(d, "BACnet_Table_Address"), QStringLiteral("0x5C000"));
        QCOMPARE(fieldText(d, "BACnet_Gateway"), QStringLiteral("255.255.255.255"));
        QCOMPARE(fieldText(d, "Function_Flags"), QStringLiteral("00 00 10 00"));
        QCOMPARE(fieldText(d, "Line_Data_Bits"), QStringLiteral("8 8 8 8 8 8 8 8"));
        QCOMPARE(fieldText(d, "DMX_Out_Channels"), QStringLiteral("512"));
        QVERIFY(d.dmxNonZero.isEmpty());
    }

    // Each edit is followed by a new checksum from bank1Checksum so that the image stays usable.
    // Channels count from one: byte 2048 is channel 1 and byte 2048 + 511 is channel 512, and only
    // non-zero channels are listed.
    void settingsDecoded()
    {
        QByteArray b = imageA();
        b[96] = 0x04;
        put16(b, 58, 47808);
        std::memcpy(b.data() + 80, "devicename1", 11);
        put32(b, 400, 9600);
        put32(b, 304, 4294967295u);
        b[2048] = char(255);
        b[2048 + 511] = 7;
        put32(b, layout::Bank1_Checksum_Offset, bank1Checksum(b));
        const Bank1Decoded d = decodeBank1(b);
        QVERIFY(d.ok());
        QCOMPARE(d.masterType, 0);
        QCOMPARE(fieldText(d, "BACnet_UDP_Port"), QStringLiteral("47808"));
        QCOMPARE(fieldText(d, "BACnet_Device_Name"), QStringLiteral("\"devicename1\""));
        QCOMPARE(fieldText(d, "Line_Baud"), QStringLiteral("9600 0 0 0 0 0"));
        QCOMPARE(fieldText(d, "BACnet_IP_Device_Instance"), QStringLiteral("4294967295"));
        QCOMPARE(d.dmxNonZero.size(), 2);
        QCOMPARE(d.dmxNonZero.at(0).channel, 1);
        QCOMPARE(d.dmxNonZero.at(0).value, 255);
        QCOMPARE(d.dmxNonZero.at(1).channel, 512);
        QCOMPARE(d.dmxNonZero.at(1).value, 7);
    }

    // What makes an image unusable (problems) and what only looks odd (warnings).
    void damage_data()
    {
        // `usable` is the expected d.ok(). `mentions` must appear somewhere in the joined problems
        // and warnings, and an empty `mentions` demands that there are none at all.
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("mentions");

        QByteArray flipped = imageA();
        // Flipping one bit without rewriting the checksum leaves the stored sum stale, so the
        // stored and computed sums differ.
        flipped[12] = char(flipped[12] ^ 0x01);
        QTest::newRow("changed byte, old checksum") << flipped << false << "checksum mismatch";

        QByteArray badSum = imageA();
        // Byte 2045 lies inside the stored checksum (bytes 2044..2047), so the data is intact and
        // only the stored value is wrong.
        badSum[2045] = 0x12;
        QTest::newRow("checksum bytes altered") << badSum << false << "checksum mismatch";

        // The size must be exactly layout::Bank1_Size, and the message names the actual length:
        // 2559, 2561 or 0 bytes.
        QTest::newRow("one byte short") << imageA().left(layout::Bank1_Size - 1) << false << "2559 bytes";
        QTest::newRow("one byte long") << imageA() + QByteArray(1, '\0') << false << "2561 bytes";
        QTest::newRow("empty file") << QByteArray() << false << "0 bytes";

        // With the checksum recomputed, a set reserved byte or an odd fixed field is only a
        // warning, so these images stay usable.
        QByteArray reserved = imageA();
        reserved[1904] = 1; // the serialiser's gap
        put32(reserved, layout::Bank1_Checksum_Offset, bank1Checksum(reserved));
        QTest::newRow("gap byte set, checksum right") << reserved << true << "reserved bytes 1904..1904";

        QByteArray fixed = imageA();
        put32(fixed, 1900, 101);
        put32(fixed, layout::Bank1_Checksum_Offset, bank1Checksum(fixed));
        QTest::newRow("fixed field off") << fixed << true << "fixed field at 1900";

        QByteArray dmx = imageA();
        dmx[2100] = 9; // DMX bytes are outside the checksum
        QTest::newRow("DMX value changed") << dmx << true << "";
    }
    void damage()
    {
        QFETCH(QByteArray, image);
        QFETCH(bool, usable);
        QFETCH(QString, mentions);
        const Bank1Decoded d = decodeBank1(image);
        QCOMPARE(d.ok(), usable);
        // Problems and warnings are searched together, so a row does not state which of the two
        // lists carries its text.
        const QString all = (d.problems + d.warnings).join('\n');
        if (mentions.isEmpty())
            QVERIFY2(all.isEmpty(), qPrintable(all));
        else
            QVERIFY2(all.contains(mentions), qPrintable(all));
    }

    void bank2Records_data()
    {
        QTest::addColumn<QByteArray>("rec");
        QTest::addColumn<QString>("slave");
        QTest::addColumn<int>("destLength");
        QTest::addColumn<QString>("destAddress");
        QTest::addColumn<QString>("lineHas");

        QTest::newRow("IP slave, read")
            << record({{0, QByteArray::fromHex("0F00A8C0")}, {8, QByteArray::fromHex("0C")}, {12, QByteArray::fromHex("02")},
                       {16, QByteArray::fromHex("55000200")}, {24, QByteArray::fromHex("E8030000")}, {28, QByteArray::fromHex("03000000")},
                       {32, QByteArray::fromHex("010001")}})
            << "192.168.0.15" << 1 << "0" << "ReadProperty  Analog Value (2) instance 3  property 85";
        QTest::newRow("MS/TP slave, write on change")
            << record({{0, QByteArray::fromHex("19")}, {8, QByteArray::fromHex("0F0408041400")}, {18, QByteArray::fromHex("3000")}})
            << "MAC 25" << 0 << "" << "WriteProperty  Positive Integer Value (48)";
        QTest::newRow("2-byte destination")
            << record({{8, QByteArray::fromHex("0C")}, {12, QByteArray::fromHex("020002")}, {32, QByteArray::fromHex("0500")}, {34, QByteArray::fromHex("0203E8")}})
            << "0.0.0.0" << 2 << "1000" << "destination net 5 len 2 address 1000";
        QTest::newRow("6-byte destination")
            << record({{8, QByteArray::fromHex("0C")}, {12, QByteArray::fromHex("020002")}, {34, QByteArray::fromHex("06C0A8000FBAC0")}})
            << "0.0.0.0" << 6 << "192.168.0.15:47808" << "address 192.168.0.15:47808";
        QTest::newRow("M3 destination")
            << record({{8, QByteArray::fromHex("0C")}, {12, QByteArray::fromHex("080002")}, {34, QByteArray::fromHex("030A1400")}})
            << "-" << 3 << "10,20,0" << "len 3 address 10,20,0";
        QTest::newRow("proprietary object type")
            << record({{8, QByteArray::fromHex("0C")}, {12, QByteArray::fromHex("02")}, {18, QByteArray::fromHex("2C01")}})
            << "0.0.0.0" << 0 << "" << "Proprietary (300)";
    }
    // Decoding two copies checks that the second record is read at its own offset and given index
    // 1, not only that the first record decodes.
    void bank2Records()
    {
        QFETCH(QByteArray, rec);
        QFETCH(QString, slave);
        QFETCH(int, destLength);
        QFETCH(QString, destAddress);
        QFETCH(QString, lineHas);
        const Bank2Decoded d = decodeBank2(rec + rec);
        QVERIFY(d.ok());
        QVERIFY2(d.warnings.isEmpty(), qPrintable(d.warnings.join('\n')));
        QCOMPARE(d.records.size(), 2);
        const Bank2Record &r = d.records.at(1);
        QCOMPARE(r.index, 1);
        QCOMPARE(r.slave, slave);
        QCOMPARE(r.destLength, destLength);
        QCOMPARE(r.destAddress, destAddress);
        QCOMPARE(r.scale, 1.0f);
        const QString line = bank2RecordLine(r);
        QVERIFY2(line.contains(lineHas), qPrintable(line));
    }

    // An empty bank 2 is a valid file with zero records, while 47 bytes, one short of a record, is
    // not. A trailing partial record still yields the whole record before it but fails the check.
    // Clearing byte 47 spoils the 1.0f scale, which counts only as a warning.
    void bank2Damage()
    {
        const QByteArray good = record({{8, QByteArray::fromHex("0C")}, {12, QByteArray::fromHex("02")}});
        QVERIFY(decodeBank2(QByteArray()).ok());
        QVERIFY(!decodeBank2(good.left(47)).ok());
        QCOMPARE(decodeBank2(good + good.left(10)).records.size(), 1);
        QVERIFY(!decodeBank2(good + good.left(10)).ok());

        QByteArray noScale = good;
        noScale[47] = 0;
        const Bank2Decoded d = decodeBank2(noScale);
        QVERIFY(d.ok());
        QVERIFY(d.warnings.join('\n').contains("scale"));
    }

    // Bank 1 stores the record count at offset 260. Set to 2, it agrees with two records and
    // disagrees with one record or with an empty bank 2.
    void countCrossCheck()
    {
        QByteArray b1 = imageA();
        put32(b1, 260, 2);
        put32(b1, layout::Bank1_Checksum_Offset, bank1Checksum(b1));
        const QByteArray rec = record({{8, QByteArray::fromHex("0C")}, {12, QByteArray::fromHex("02")}});
        const Bank1Decoded d1 = decodeBank1(b1);
        QVERIFY(bankCountMismatch(d1, decodeBank2(rec + rec)).isEmpty());
        QVERIFY(!bankCountMismatch(d1, decodeBank2(rec)).isEmpty());
        QVERIFY(!bankCountMismatch(d1, decodeBank2(QByteArray())).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestBankInspect)
#include "tst_bankinspect.moc"
