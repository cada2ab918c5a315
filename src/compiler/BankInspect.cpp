/*
 * Decodes bank 1 and bank 2 images byte by byte into named fields, warnings and problems, and
 * formats the results as text reports and JSON. decodeBank1 walks kBank1Fields and marks the bytes
 * each field covers. It then checks the unmarked bytes, the flag bytes, two addresses, the
 * checksum and the DMX start-up values. decodeBank2 cuts its image into 48-byte records, and
 * decodeRecord decodes and checks each one. Problems make an image unusable and warnings only flag
 * it as odd; bankCountMismatch compares the two decoded banks.
 */
#include "BankInspect.h"

#include "bacnet/Vocabulary.h"

#include <QJsonArray>
#include <cstring>
#include <vector>

namespace rv318 {

namespace {

uint32_t u8At(const QByteArray &b, int off) { return uint8_t(b.at(off)); }
// Values are little-endian: bytes 10 27 read 0x2710 = 10000 in u16At, and u32At joins two such
// halves with the second one high.
uint32_t u16At(const QByteArray &b, int off) { return u8At(b, off) | (u8At(b, off + 1) << 8); }
uint32_t u32At(const QByteArray &b, int off)
{
    return u16At(b, off) | (u16At(b, off + 2) << 16);
}

// Each byte is written as two upper-case hex digits, separated by spaces, so bytes 0x0A 0x00 read
// "0A 00".
QString hexBytes(const QByteArray &b, int off, int len)
{
    QStringList parts;
    for (int i = 0; i < len; ++i)
        parts << QStringLiteral("%1").arg(u8At(b, off + i), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

// No zero padding is added, so 0x5C000 reads "0x5C000".
QString hex32(uint32_t v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper(); }

// Selects how decodeField turns a field's bytes into text and a JSON value. U8, U16 and U32 share
// one branch, which reads by the field's size rather than by the kind.
enum class Kind {
    U8,
    U16,
    U32,
    Hex32,      // a device memory address
    Octets,     // IPv4 address or mask, first octet first
    Name,       // zero-padded single-byte text
    Flags,      // Function_Flags
    U32Array,
    U8Array,
};

// One row of kBank1Fields: where the field lies in the image, how it is decoded, and the name that
// reports show.
struct FieldDef {
    int offset;
    int size;
    Kind kind;
    const char *name;
    int64_t fixed = -1; // the value a fixed field always holds; -1 for a setting
};

// Every field of the record part of bank 1 that carries a value; the bytes between them are
// reserved and always 0.
const FieldDef kBank1Fields[] = {
    {0, 4, Kind::U32, "fixed", 125000},
    {12, 4, Kind::U32, "BACnet_Ser_Baud"},
    {16, 2, Kind::U16, "BACnet_Ser_Data_Bits"},
    {18, 2, Kind::U16, "BACnet_Ser_Parity"},
    {40, 4, Kind::Octets, "BACnet_IP_Address"},
    {44, 4, Kind::Octets, "BACnet_Subnet_Mask"},
    {48, 4, Kind::Octets, "BACnet_Gateway"},
    {52, 2, Kind::U16, "fixed", 10000},
    {54, 2, Kind::U16, "fixed", 10001},
    {56, 2, Kind::U16, "fixed", 10001},
    {58, 2, Kind::U16, "BACnet_UDP_Port"},
    {60, 4, Kind::U32, "fixed", 9600},
    {64, 2, Kind::U16, "fixed", 8},
    {80, 16, Kind::Name, "BACnet_Device_Name"},
    {96, 4, Kind::Flags, "Function_Flags"},
    {252, 4, Kind::Hex32, "BACnet_Table_Address"},
    {256, 1, Kind::U8, "BACnet_MSTP_MAC_Address"},
    {257, 1, Kind::U8, "BACnet_MSTP_Max_Master"},
    {260, 4, Kind::U32, "BACnet_Access_Count"},
    {264, 4, Kind::U32, "BACnet_Polling_Timeout"},
    {300, 4, Kind::U32, "BACnet_MSTP_Device_Instance"},
    {304, 4, Kind::U32, "BACnet_IP_Device_Instance"},
    {400, 24, Kind::U32Array, "Line_Baud"},
    {424, 6, Kind::U8Array, "Line_Parity"},
    {430, 6, Kind::U8Array, "Line_Aux"},
    {436, 8, Kind::U8Array, "Line_Data_Bits"},
    {460, 2, Kind::U16, "fixed", 3671},
    {468, 2, Kind::U16, "fixed", 50000},
    {470, 2, Kind::U16, "fixed", 50001},
    {472, 2, Kind::U16, "fixed", 50002},
    {476, 2, Kind::U16, "DMX_In_Channels"},
    {478, 2, Kind::U16, "DMX_Out_Channels"},
    {480, 4, Kind::Hex32, "DMX_Defaults_Address"},
    {1896, 4, Kind::U32, "fixed", 6000},
    {1900, 4, Kind::U32, "fixed", 100},
    {layout::Bank1_Checksum_Offset, 4, Kind::U32, "Bank1_Checksum"},
};

// The addresses BACnet_Table_Address and DMX_Defaults_Address are expected to hold; any other
// value is only a warning.
constexpr uint32_t kTableAddress = 0x5C000;
constexpr uint32_t kDmxAddress = 0x68800;

// A type of -1, or any type outside 0..2, reads "no master type" in bank 1's headline.
QString masterTypeText(int type)
{
    const QString name = masterTypeName(type);
    return name.isEmpty() ? QStringLiteral("no master type") : name;
}

// The field must fit in the image; decodeBank1 skips any field that does not.
BankField decodeField(const QByteArray &b, const FieldDef &d)
{
    BankField f;
    f.name = QString::fromLatin1(d.name);
    f.offset = d.offset;
    f.size = d.size;
    switch (d.kind) {
    case Kind::U8:
    case Kind::U16:
    case Kind::U32: {
        // A 1-byte field reads one byte and a 2-byte field a little-endian 16-bit value. Any other
        // size reads 32 bits.
        const uint32_t v = d.size == 1 ? u8At(b, d.offset) : d.size == 2 ? u16At(b, d.offset) : u32At(b, d.offset);
        f.text = QString::number(v);
        f.value = double(v);
        break;
    }
    case Kind::Hex32: {
        const uint32_t v = u32At(b, d.offset);
        f.text = hex32(v);
        f.value = double(v);
        break;
    }
    case Kind::Octets: {
        QStringList parts;
        QJsonArray arr;
        for (int i = 0; i < 4; ++i) {
            parts << QString::number(u8At(b, d.offset + i));
            arr.append(int(u8At(b, d.offset + i)));
        }
        f.text = parts.join(QLatin1Char('.'));
        f.value = f.text;
        break;
    }
    case Kind::Name: {
        QString name;
        // Stops at the first zero byte or after size bytes. Each byte becomes the character with
        // the same code, so bytes 41 42 00 read AB and are shown in quotes.
        for (int i = 0; i < d.size && b.at(d.offset + i) != 0; ++i)
            name += QChar(char16_t(u8At(b, d.offset + i)));
        f.text = QLatin1Char('"') + name + QLatin1Char('"');
        f.value = name;
        break;
    }
    // Shown as the four raw bytes in stored order rather than as one number, and passed to JSON as
    // an array of four byte values.
    case Kind::Flags: {
        f.text = hexBytes(b, d.offset, 4);
        QJsonArray bytes;
        for (int i = 0; i < 4; ++i)
            bytes.append(int(u8At(b, d.offset + i)));
        f.value = bytes;
        break;
    }
    case Kind::U32Array:
    case Kind::U8Array: {
        const int width = d.kind == Kind::U32Array ? 4 : 1;
        QStringList parts;
        QJsonArray arr;
        // Steps by the element width: Line_Baud's 24 bytes give six 32-bit values, and
        // Line_Parity's 6 bytes give six single bytes.
        for (int off = d.offset; off < d.offset + d.size; off += width) {
            const uint32_t v = width == 4 ? u32At(b, off) : u8At(b, off);
            parts << QString::number(v);
            arr.append(double(v));
        }
        f.text = parts.join(QLatin1Char(' '));
        f.value = arr;
        break;
    }
    }
    return f;
}

// The first set bit wins, in this order: byte 96 bit 0x04 gives 0, byte 97 bit 0x20 gives 1, byte
// 97 bit 0x02 gives 2. Flag bytes 04 20 10 00 therefore give 0, and checkBank1Flags still warns
// about them.
int masterTypeFromFlags(const QByteArray &b)
{
    const uint32_t b96 = u8At(b, 96), b97 = u8At(b, 97);
    if (b96 & 0x04)
        return 0;
    if (b97 & 0x20)
        return 1;
    if (b97 & 0x02)
        return 2;
    return -1;
}

void checkBank1Flags(const QByteArray &b, QStringList &warnings)
{
    const uint32_t b96 = u8At(b, 96), b97 = u8At(b, 97), b98 = u8At(b, 98), b99 = u8At(b, 99);
    // Counts the same three bits masterTypeFromFlags tests, so a conflict that it settles quietly
    // is still reported.
    const int masterBits = ((b96 & 0x04) ? 1 : 0) + ((b97 & 0x20) ? 1 : 0) + ((b97 & 0x02) ? 1 : 0);
    if (masterBits > 1)
        warnings << QStringLiteral("Function_Flags: more than one master type bit is set");
    // Any bit besides the master bits in bytes 96 and 97, a byte 98 other than 0x10, or a nonzero
    // byte 99 gives one warning. Flags 04 00 10 00 pass and 04 00 11 00 warn.
    if ((b96 & ~0x04u) || (b97 & ~0x22u) || b98 != 0x10 || b99 != 0)
        warnings << QStringLiteral("Function_Flags: %1, expected only a master bit and 10 in byte 98")
                        .arg(hexBytes(b, 96, 4));
}

} // namespace

QString masterTypeName(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("BACnet/IP");
    case 1:
        return QStringLiteral("BACnet MS/TP");
    case 2:
        return QStringLiteral("master type 2");
    }
    return QString();
}

uint32_t bank1Checksum(const QByteArray &image)
{
    uint32_t sum = 0;
    // The sum stops at the checksum offset or at the image's end, and uint32_t addition wraps. For
    // example, 2044 bytes of 0xFF sum to 2044 * 255 = 521220.
    const int end = std::min<int>(int(image.size()), layout::Bank1_Checksum_Offset);
    for (int i = 0; i < end; ++i)
        sum += uint8_t(image.at(i));
    return sum;
}

Bank1Decoded decodeBank1(const QByteArray &image)
{
    Bank1Decoded r;
    r.size = image.size();
    // A wrong size is a problem, yet decoding goes on so that the report still shows every field
    // that fits.
    if (r.size != layout::Bank1_Size)
        r.problems << QStringLiteral("bank 1 is %1 bytes, expected %2").arg(r.size).arg(layout::Bank1_Size);

    // Holds one flag per byte before the checksum, set for each byte some field covers. The
    // checksum field starts at that offset, so it marks nothing.
    std::vector<bool> named(layout::Bank1_Checksum_Offset, false);
    for (const FieldDef &d : kBank1Fields) {
        // A field that reaches past the image's end is left out both of fields and of its
        // fixed-value check.
        if (d.offset + d.size > image.size())
            continue;
        r.fields << decodeField(image, d);
        for (int i = d.offset; i < d.offset + d.size && i < layout::Bank1_Checksum_Offset; ++i)
            named[size_t(i)] = true;
        if (d.fixed >= 0) {
            // Every fixed field in the table is 2 or 4 bytes long, so these two widths cover them
            // all.
            const uint32_t v = d.size == 2 ? u16At(image, d.offset) : u32At(image, d.offset);
            if (int64_t(v) != d.fixed)
                r.warnings << QStringLiteral("fixed field at %1 holds %2, expected %3").arg(d.offset).arg(v).arg(d.fixed);
        }
    }

    // Reserved stretches, reported as runs so that one misplaced field reads as one line.
    const int recordEnd = std::min<int>(int(image.size()), layout::Bank1_Checksum_Offset);
    // Each run of unmarked nonzero bytes gives one warning. If bytes 5..7 hold 01 02 03 and byte 8
    // is 0, the warning names 5..7 and shows "01 02 03". At most 16 bytes of a run are shown, and
    // a zero byte ends a run.
    for (int i = 0; i < recordEnd;) {
        if (named[size_t(i)] || image.at(i) == 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < recordEnd && !named[size_t(j)] && image.at(j) != 0)
            ++j;
        r.warnings << QStringLiteral("reserved bytes %1..%2 are not 0: %3").arg(i).arg(j - 1).arg(hexBytes(image, i, std::min(j - i, 16)));
        i = j;
    }

    // Each check below runs only once the image holds the bytes it reads: 96..99 for the flags,
    // 252..255, 480..483, and byte 95, the name's last.
    if (image.size() >= 100) {
        r.masterType = masterTypeFromFlags(image);
        checkBank1Flags(image, r.warnings);
    }
    if (image.size() >= 256 && u32At(image, 252) != kTableAddress)
        r.warnings << QStringLiteral("BACnet_Table_Address is %1, expected %2").arg(hex32(u32At(image, 252)), hex32(kTableAddress));
    if (image.size() >= 484 && u32At(image, 480) != kDmxAddress)
        r.warnings << QStringLiteral("DMX_Defaults_Address is %1, expected %2").arg(hex32(u32At(image, 480)), hex32(kDmxAddress));
    if (image.size() >= 96 && image.at(95) != 0)
        r.warnings << QStringLiteral("BACnet_Device_Name is not zero-terminated (byte 95)");

    r.computedChecksum = bank1Checksum(image);
    // The stored checksum is read only when all four of its bytes exist. Otherwise it stays 0 and
    // no mismatch is reported.
    if (image.size() >= layout::Bank1_Checksum_Offset + 4) {
        r.storedChecksum = u32At(image, layout::Bank1_Checksum_Offset);
        if (r.storedChecksum != r.computedChecksum)
            r.problems << QStringLiteral("checksum mismatch: stored %1, computed %2").arg(r.storedChecksum).arg(r.computedChecksum);
    }

    // Bytes from Bank1_DMX_Offset on are channels 1..512, as far as the image reaches. Byte 2048
    // holding 255 becomes channel 1 with value 255.
    for (int i = 0; i < 512 && layout::Bank1_DMX_Offset + i < image.size(); ++i) {
        const int v = int(u8At(image, layout::Bank1_DMX_Offset + i));
        if (v != 0)
            r.dmxNonZero.append({i + 1, v});
    }
    return r;
}

// Code ranges are used only when Get_ObjType_EDE returns an empty name: an unnamed 200 reads
// "Proprietary" and an unnamed 60 reads "Unknown".
QString objectTypeName(int code)
{
    const QString name = Get_ObjType_EDE(code);
    if (!name.isEmpty())
        return name;
    return code >= 128 ? QStringLiteral("Proprietary") : QStringLiteral("Unknown");
}

// Only the two services decodeRecord accepts without a warning are named; any other reads "service
// N".
QString serviceName(int service)
{
    switch (service) {
    case 12:
        return QStringLiteral("ReadProperty");
    case 15:
        return QStringLiteral("WriteProperty");
    }
    return QStringLiteral("service %1").arg(service);
}

namespace {

QString slaveText(const QByteArray &b, int off, int options)
{
    if (options & 0x02) // BACnet/IP: the address is stored as a little-endian a.b.c.d value
        return QStringLiteral("%1.%2.%3.%4").arg(u8At(b, off + 3)).arg(u8At(b, off + 2)).arg(u8At(b, off + 1)).arg(u8At(b, off));
    if (options & 0x04)
        return QStringLiteral("MAC %1").arg(u8At(b, off));
    return QStringLiteral("-");
}

// Length 1 is one byte. Length 2 is read big-endian, unlike the rest of the record, so 03 E8 reads
// 1000. Length 6 gives four octets and a big-endian port. Any other length lists up to 8 bytes
// with commas, and 0 gives an empty text.
QString destAddressText(const QByteArray &b, int off, int length)
{
    switch (length) {
    case 1:
        return QString::number(u8At(b, off));
    case 2:
        return QString::number((u8At(b, off) << 8) | u8At(b, off + 1));
    case 6:
        return QStringLiteral("%1.%2.%3.%4:%5")
            .arg(u8At(b, off))
            .arg(u8At(b, off + 1))
            .arg(u8At(b, off + 2))
            .arg(u8At(b, off + 3))
            .arg((u8At(b, off + 4) << 8) | u8At(b, off + 5));
    }
    QStringList items;
    for (int i = 0; i < std::clamp(length, 0, 8); ++i)
        items << QString::number(u8At(b, off + i));
    return items.join(QLatin1Char(','));
}

Bank2Record decodeRecord(const QByteArray &all, int index, QStringList &warnings)
{
    // A copy of this record alone, so every offset below counts from its start. decodeBank2 asks
    // only for whole records, so all 48 bytes are present.
    const QByteArray b = all.mid(qsizetype(index) * layout::Bank2_Record_Size, layout::Bank2_Record_Size);
    Bank2Record r;
    r.index = index;
    r.raw = b;
    r.options = int(u8At(b, 12));
    r.slave = slaveText(b, 0, r.options);
    r.service = int(u8At(b, 8));
    r.dataType = int(u8At(b, 9));
    r.priority = int(u8At(b, 10));
    r.numByte = int(u8At(b, 11));
    r.startBit = int(u8At(b, 13));
    r.destOptions = int(u8At(b, 14));
    r.property = int(u16At(b, 16));
    r.objectType = int(u16At(b, 18));
    r.maxErrors = int(u16At(b, 20));
    r.position = int(u16At(b, 22));
    r.pollTime = u32At(b, 24);
    // Read as signed, so a stored FF FF FF FF shows as -1.
    r.instance = int32_t(u32At(b, 28));
    r.destNetwork = int(u16At(b, 32));
    r.destLength = int(u8At(b, 34));
    r.destAddress = destAddressText(b, 35, r.destLength);
    const uint32_t scaleBits = u32At(b, 44);
    // The four bytes are the float's bit pattern, copied rather than converted; 00 00 80 3F is
    // 1.0.
    std::memcpy(&r.scale, &scaleBits, sizeof r.scale);

    const QString where = QStringLiteral("record %1: ").arg(index);
    // Each check adds at most one warning, prefixed with the record index. None of them stops
    // decoding.
    if (r.service != 12 && r.service != 15)
        warnings << where + QStringLiteral("service %1 is neither ReadProperty (12) nor WriteProperty (15)").arg(r.service);
    if (r.service == 12 && (r.dataType != 0 || r.priority != 0))
        warnings << where + QStringLiteral("a read record with data type or priority set");
    // The options byte may hold only bits 0x02, 0x04, 0x08 and 0x10. The destination options byte
    // may hold only 0x02, the bit destinationEnabled tests.
    if (r.options & ~0x1E)
        warnings << where + QStringLiteral("unknown bits in the options byte %1").arg(hexBytes(b, 12, 1));
    if (r.destOptions & ~0x02)
        warnings << where + QStringLiteral("unknown bits in the destination options byte %1").arg(hexBytes(b, 14, 1));
    if (b.at(15) != 0 || b.at(43) != 0)
        warnings << where + QStringLiteral("reserved byte 15 or 43 is not 0");
    // Bytes 4..7 must be 0 only when one of the options bits 0x02, 0x04 or 0x08 is set.
    if (u32At(b, 4) != 0 && (r.options & 0x0E))
        warnings << where + QStringLiteral("slave address bytes 4..7 are not 0");
    if (scaleBits != 0x3F800000u)
        warnings << where + QStringLiteral("scale is %1, expected 1.0 (00 00 80 3F)").arg(hexBytes(b, 44, 4));
    return r;
}

} // namespace

Bank2Decoded decodeBank2(const QByteArray &image)
{
    Bank2Decoded r;
    r.size = image.size();
    // A trailing partial record is a problem and is not decoded. For example, 100 bytes give
    // records 0 and 1 and leave 4 bytes out.
    if (r.size % layout::Bank2_Record_Size != 0)
        r.problems << QStringLiteral("bank 2 is %1 bytes, not a multiple of %2").arg(r.size).arg(layout::Bank2_Record_Size);
    const int count = int(r.size / layout::Bank2_Record_Size);
    for (int i = 0; i < count; ++i)
        r.records << decodeRecord(image, i, r.warnings);
    return r;
}

QString bank2RecordLine(const Bank2Record &r)
{
    QString line = QStringLiteral("#%1  slave %2  %3  %4 (%5) instance %6  property %7  %8 bytes at position %9  poll %10 ms")
                       .arg(r.index)
                       .arg(r.slave)
                       .arg(serviceName(r.service))
                       .arg(objectTypeName(r.objectType))
                       .arg(r.objectType)
                       .arg(r.instance)
                       .arg(r.property)
                       .arg(r.numByte)
                       .arg(r.position)
                       .arg(r.pollTime);
    // Only write records show data type and priority, with " on change" added when options bit
    // 0x10 is set.
    if (r.service == 15)
        line += QStringLiteral("  data type %1 priority %2%3")
                    .arg(r.dataType)
                    .arg(r.priority)
                    .arg((r.options & 0x10) ? QStringLiteral(" on change") : QString());
    if (r.maxErrors != 0)
        line += QStringLiteral("  max errors %1").arg(r.maxErrors);
    // The destination is printed only when destinationEnabled holds; otherwise its fields are not
    // shown at all.
    if (r.destinationEnabled())
        line += QStringLiteral("  destination net %1 len %2 address %3").arg(r.destNetwork).arg(r.destLength).arg(r.destAddress);
    else
        line += QStringLiteral("  destination none");
    return line;
}

QStringList bank1Report(const Bank1Decoded &bank)
{
    QStringList out;
    out << QStringLiteral("bank 1: %1 bytes, %2").arg(bank.size).arg(masterTypeText(bank.masterType));
    for (const BankField &f : bank.fields)
        out << QStringLiteral("  %1  %2  %3").arg(f.offset, 4).arg(f.name, -28).arg(f.text);
    out << QStringLiteral("  checksum: stored %1, computed %2 (%3)")
               .arg(bank.storedChecksum)
               .arg(bank.computedChecksum)
               .arg(bank.storedChecksum == bank.computedChecksum ? QStringLiteral("match") : QStringLiteral("MISMATCH"));
    if (bank.dmxNonZero.isEmpty()) {
        out << QStringLiteral("  DMX default values: all 0");
    } else {
        out << QStringLiteral("  DMX default values not 0 (channel=value):");
        QStringList row;
        for (const DmxChannelValue &c : bank.dmxNonZero) {
            row << QStringLiteral("%1=%2").arg(c.channel).arg(c.value);
            // Pairs go twelve to a row, and the remainder forms a shorter last row, so 30 values
            // give rows of 12, 12 and 6.
            if (row.size() == 12) {
                out << QStringLiteral("    ") + row.join(QLatin1Char(' '));
                row.clear();
            }
        }
        if (!row.isEmpty())
            out << QStringLiteral("    ") + row.join(QLatin1Char(' '));
    }
    for (const QString &w : bank.warnings)
        out << QStringLiteral("  warning: ") + w;
    for (const QString &p : bank.problems)
        out << QStringLiteral("  ERROR: ") + p;
    return out;
}

QStringList bank2Report(const Bank2Decoded &bank)
{
    QStringList out;
    out << QStringLiteral("bank 2: %1 bytes, %2 records").arg(bank.size).arg(bank.records.size());
    // Records print in image order with their index; all warnings and problems of the bank follow
    // them.
    for (const Bank2Record &r : bank.records)
        out << QStringLiteral("  ") + bank2RecordLine(r);
    for (const QString &w : bank.warnings)
        out << QStringLiteral("  warning: ") + w;
    for (const QString &p : bank.problems)
        out << QStringLiteral("  ERROR: ") + p;
    return out;
}

QJsonObject bank1Json(const Bank1Decoded &bank)
{
    QJsonObject o;
    o[QStringLiteral("size")] = double(bank.size);
    // Stays -1 when no master bit is set.
    o[QStringLiteral("masterType")] = bank.masterType;
    QJsonArray fields;
    for (const BankField &f : bank.fields)
        fields.append(QJsonObject{{QStringLiteral("name"), f.name},
                                  {QStringLiteral("offset"), f.offset},
                                  {QStringLiteral("size"), f.size},
                                  {QStringLiteral("value"), f.value}});
    o[QStringLiteral("fields")] = fields;
    // Checksums and sizes go in as double, which holds every 32-bit unsigned value exactly.
    o[QStringLiteral("storedChecksum")] = double(bank.storedChecksum);
    o[QStringLiteral("computedChecksum")] = double(bank.computedChecksum);
    QJsonArray dmx;
    for (const DmxChannelValue &c : bank.dmxNonZero)
        dmx.append(QJsonObject{{QStringLiteral("channel"), c.channel}, {QStringLiteral("value"), c.value}});
    o[QStringLiteral("dmxNonZero")] = dmx;
    o[QStringLiteral("warnings")] = QJsonArray::fromStringList(bank.warnings);
    o[QStringLiteral("problems")] = QJsonArray::fromStringList(bank.problems);
    o[QStringLiteral("ok")] = bank.ok();
    return o;
}

QJsonObject bank2Json(const Bank2Decoded &bank)
{
    QJsonObject o;
    o[QStringLiteral("size")] = double(bank.size);
    QJsonArray records;
    for (const Bank2Record &r : bank.records) {
        // pollTime goes in as double so that values above 2^31 - 1 keep their value. The raw 48
        // bytes follow as upper-case hex with spaces between bytes.
        records.append(QJsonObject{
            {QStringLiteral("index"), r.index},
            {QStringLiteral("slave"), r.slave},
            {QStringLiteral("service"), r.service},
            {QStringLiteral("dataType"), r.dataType},
            {QStringLiteral("priority"), r.priority},
            {QStringLiteral("numByte"), r.numByte},
            {QStringLiteral("options"), r.options},
            {QStringLiteral("startBit"), r.startBit},
            {QStringLiteral("destinationOptions"), r.destOptions},
            {QStringLiteral("property"), r.property},
            {QStringLiteral("objectType"), r.objectType},
            {QStringLiteral("objectTypeName"), objectTypeName(r.objectType)},
            {QStringLiteral("instance"), r.instance},
            {QStringLiteral("maxErrors"), r.maxErrors},
            {QStringLiteral("position"), r.position},
            {QStringLiteral("pollTime"), double(r.pollTime)},
            {QStringLiteral("destinationNetwork"), r.destNetwork},
            {QStringLiteral("destinationLength"), r.destLength},
            {QStringLiteral("destinationAddress"), r.destAddress},
            {QStringLiteral("scale"), double(r.scale)},
            {QStringLiteral("hex"), QString::fromLatin1(r.raw.toHex(' ')).toUpper()},
        });
    }
    o[QStringLiteral("records")] = records;
    o[QStringLiteral("warnings")] = QJsonArray::fromStringList(bank.warnings);
    o[QStringLiteral("problems")] = QJsonArray::fromStringList(bank.problems);
    o[QStringLiteral("ok")] = bank.ok();
    return o;
}

QString bankCountMismatch(const Bank1Decoded &bank1, const Bank2Decoded &bank2)
{
    // The count is looked up among the decoded fields, so a bank 1 too short to hold it reports no
    // mismatch.
    for (const BankField &f : bank1.fields) {
        if (f.name != QLatin1String("BACnet_Access_Count"))
            continue;
        const qint64 count = qint64(f.value.toDouble());
        // A bank 2 that is not whole records always mismatches, even when the count equals its
        // whole records. Count 2 against 100 bytes reports 2 access records against 100 bytes,
        // about 2.08 records.
        if (count != bank2.records.size() || bank2.size % layout::Bank2_Record_Size != 0)
            return QStringLiteral("bank 1 counts %1 access records, bank 2 holds %2 bytes (%3 records)")
                .arg(count)
                .arg(bank2.size)
                .arg(double(bank2.size) / layout::Bank2_Record_Size);
        return {};
    }
    return {};
}

} // namespace rv318
