#pragma once
// Reads bank1.bin and bank2.bin back into named fields, for `rv318 inspect` and for tests.
// It decodes the stored bytes on its own, from the device's layout, so that it can catch an
// image writer that puts a field in the wrong place.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace rv318 {

// The layout as this reader knows it, apart from the compiler's own constants on purpose.
namespace layout {
inline constexpr int Bank1_Size = 2560;
inline constexpr int Bank1_Checksum_Offset = 2044;
inline constexpr int Bank1_DMX_Offset = 2048;
inline constexpr int Bank2_Record_Size = 48;
} // namespace layout

struct BankField {
    QString name;
    int offset = 0;
    int size = 0;
    QString text;        // the value as a person reads it
    QJsonValue value;    // the value for a script: number, string or array of numbers
};

struct DmxChannelValue {
    int channel = 0;     // 1..512
    int value = 0;
};

struct Bank1Decoded {
    qint64 size = 0;
    QList<BankField> fields;             // image order; only those that fit in the file
    QList<DmxChannelValue> dmxNonZero;   // channels whose start-up value is not 0
    uint32_t storedChecksum = 0;
    uint32_t computedChecksum = 0;       // sum of bytes 0..2043
    int masterType = -1;                 // from the master bits of Function_Flags; -1 none set
    QStringList problems;                // the image is not usable: wrong size, checksum mismatch
    QStringList warnings;                // usable, but unexpected: reserved bytes, fixed fields

    bool ok() const { return problems.isEmpty(); }
};

struct Bank2Record {
    int index = 0;
    QByteArray raw;                      // the 48 bytes as stored
    QString slave;                       // "192.168.0.15", "MAC 25" or "-"
    int service = 0;
    int dataType = 0;
    int priority = 0;
    int numByte = 0;
    int options = 0;
    int startBit = 0;
    int destOptions = 0;
    int property = 0;
    int objectType = 0;
    int maxErrors = 0;
    int position = 0;
    uint32_t pollTime = 0;
    int32_t instance = 0;
    int destNetwork = 0;
    int destLength = 0;
    QString destAddress;                 // decoded by the length: "10", "1000", "a.b.c.d:port", "10,20,0"
    float scale = 0;

    bool destinationEnabled() const { return destOptions & 0x02; }
};

struct Bank2Decoded {
    qint64 size = 0;
    QList<Bank2Record> records;
    QStringList problems;
    QStringList warnings;

    bool ok() const { return problems.isEmpty(); }
};

// Sum of bytes 0..2043 of a bank 1 image (fewer when the image is shorter), modulo 2^32.
uint32_t bank1Checksum(const QByteArray &image);

Bank1Decoded decodeBank1(const QByteArray &image);
Bank2Decoded decodeBank2(const QByteArray &image);

// One line per record, for a person.
QString bank2RecordLine(const Bank2Record &record);
// "Analog Value"; "Proprietary" for an unnamed code from 128 on, else "Unknown".
QString objectTypeName(int code);
// "BACnet/IP", "BACnet MS/TP" or "master type 2"; empty for a type outside 0..2.
QString masterTypeName(int type);
QString serviceName(int service);

// The report of `rv318 inspect`, as text lines and as JSON.
QStringList bank1Report(const Bank1Decoded &bank);
QStringList bank2Report(const Bank2Decoded &bank);
QJsonObject bank1Json(const Bank1Decoded &bank);
QJsonObject bank2Json(const Bank2Decoded &bank);

// Cross-check of the two banks of one configuration: bank 1's access count against the number
// of records in bank 2. Empty when they agree.
QString bankCountMismatch(const Bank1Decoded &bank1, const Bank2Decoded &bank2);

} // namespace rv318
