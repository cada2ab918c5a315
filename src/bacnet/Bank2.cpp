#include "Bank2.h"

#include "Vocabulary.h"
#include "common/AddressParsers.h"
#include "common/TextRules.h"
#include "common/XmlFile.h"
#include "common/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace rv318 {

namespace {

// The attributes a compile reads, and the one it passes over (named, so that it is found at once).
enum class Attr {
    Enable, IP_Address_Slave_ID, Object_Type, Data_Type, Instance, Property, Priority, NumByte,
    Enable_Destination, Destination_Network, Destination_Length, Destination_Address, OnChange,
    OnTimer, PollTime, MaxError, Position, StartBit, Mnemonic, Attr_Count
};

constexpr std::string_view Attr_Names[int(Attr::Attr_Count)] = {
    "Enable", "IP_Address_Slave_ID", "Object_Type", "Data_Type", "Instance", "Property",
    "Priority", "NumByte", "Enable_Destination", "Destination_Network", "Destination_Length",
    "Destination_Address", "OnChange", "OnTimer", "PollTime", "MaxError", "Position", "StartBit",
    "Mnemonic"};

// One pass over a row's attributes (the first of a name counts), then each text through one
// reused buffer: a compile reads thousands of short texts.
class RowReader {
public:
    explicit RowReader(const pugi::xml_node &row)
    {
        values_.fill(nullptr);
        constexpr int count = int(Attr::Attr_Count);
        int next = 0;  // files list the attributes in this order: try the next one first
        for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute()) {
            const char *name = a.name();
            for (int k = 0; k < count; ++k) {
                const int i = next + k < count ? next + k : next + k - count;
                if (std::strcmp(name, Attr_Names[i].data()) == 0) {
                    if (!values_[size_t(i)])
                        values_[size_t(i)] = a.value();
                    next = i + 1;
                    break;
                }
            }
        }
    }

    // The attribute's text, empty when absent; valid until the next call.
    const QString &text(Attr attr)
    {
        const char *value = values_[size_t(attr)];
        buf_.resize(0);
        if (!value)
            return buf_;
        if (isAscii(value))
            buf_.append(QLatin1StringView(value));
        else
            buf_ = QString::fromUtf8(value);
        return buf_;
    }
    // The attribute's UTF-8 bytes, empty when absent.
    std::string_view bytes(Attr attr) const
    {
        const char *value = values_[size_t(attr)];
        return value ? std::string_view(value) : std::string_view();
    }
    // Numbers and flags are read from the UTF-8 bytes: both are ASCII when valid.
    int number(Attr attr, int fallback)
    {
        const char *value = values_[size_t(attr)];
        const auto v = value ? parseInt32(value) : std::nullopt;
        return v ? *v : fallback;
    }
    // Trimmed and upper-cased, the text is "Y".
    bool isYes(Attr attr)
    {
        const char *value = values_[size_t(attr)];
        return value && isLetterIgnoringCase(value, 'Y');
    }

private:
    static bool isAscii(const char *s)
    {
        for (; *s; ++s)
            if (uint8_t(*s) >= 0x80)
                return false;
        return true;
    }
    std::array<const char *, size_t(Attr::Attr_Count)> values_;
    QString buf_;
};

uint8_t typeOption(int32_t masterType)
{
    switch (masterType) {
    case 0:
        return 0x02;
    case 1:
        return 0x04;
    case 2:
        return 0x08;
    default:
        return 0;
    }
}

int32_t numberOr(std::string_view s, int32_t fallback)
{
    const auto v = parseInt32(s.data(), s.size());
    return v ? *v : fallback;
}

// Destination length byte and address bytes 35..42.
void compileDestination(RowReader &row, BACnet_Access_Record &rec, int *itemCount)
{
    using namespace AccessRec;
    // The length text is upper-cased before it is searched for "M"; only "m" upper-cases to "M"
    // and no letter to a digit or sign, so the bytes are searched for either letter instead.
    const std::string_view lengthText = TrimBytes(row.bytes(Attr::Destination_Length));
    const size_t m = lengthText.find_first_of("Mm");
    if (m != std::string_view::npos) {
        rec[Dest_Length] = uint8_t(numberOr(lengthText.substr(m + 1), 1));
        const std::string_view address = row.bytes(Attr::Destination_Address);
        int items = 0;
        size_t pos = 0;
        for (;;) {
            const size_t comma = address.find(',', pos);
            if (items < BACnet_Dest_Address_Size) {
                const std::string_view item = TrimBytes(
                    address.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
                const auto v = parseInt32(item.data(), item.size());
                if (v && *v >= 0 && *v <= 255)
                    rec[Dest_Address + items] = uint8_t(*v);
            }
            ++items;
            if (comma == std::string_view::npos)
                break;
            pos = comma + 1;
        }
        if (itemCount)
            *itemCount = items;
        return;
    }
    const int length = numberOr(lengthText, 1);
    rec[Dest_Length] = uint8_t(length);
    if (length == 1) {
        rec[Dest_Address] = uint8_t(row.number(Attr::Destination_Address, 0));
    } else if (length == 2) {
        const int v = row.number(Attr::Destination_Address, 1);
        rec[Dest_Address] = uint8_t(v >> 8);
        rec[Dest_Address + 1] = uint8_t(v);
    } else {
        uint8_t a, b, c, d;
        uint16_t port;
        if (Parse_IP_Port(row.text(Attr::Destination_Address), a, b, c, d, port)) {
            rec[Dest_Address] = a;
            rec[Dest_Address + 1] = b;
            rec[Dest_Address + 2] = c;
            rec[Dest_Address + 3] = d;
            rec[Dest_Address + 4] = uint8_t(port >> 8);
            rec[Dest_Address + 5] = uint8_t(port);
        }
    }
}

} // namespace

BACnet_Access_Record resetAccessRecord()
{
    BACnet_Access_Record r{};
    storeLE32(r.data() + AccessRec::Scale, 0x3F800000u);
    return r;
}

bool accessEntrySkipped(const pugi::xml_node &row)
{
    return isLetterIgnoringCase(row.attribute("Enable").value(), 'N');
}

uint32_t Parse_Slave_Address(std::string_view utf8)
{
    const std::string_view trimmed = TrimBytes(utf8);
    if (std::count(trimmed.begin(), trimmed.end(), '.') < 3)
        return 0;
    uint32_t value = 0;
    size_t pos = 0;
    for (int k = 0; k < 4; ++k) {
        const size_t end = k < 3 ? trimmed.find('.', pos) : trimmed.size();
        const std::string_view part = TrimBytes(trimmed.substr(pos, end - pos));
        pos = end + 1;
        // Unsigned arithmetic: parts out of range wrap modulo 2^32, no range checks.
        const auto v = parseInt32(part.data(), part.size());
        value = value * 256u + uint32_t(v ? *v : 0);
    }
    return value;
}

uint32_t Parse_Slave_Address(const QString &text)
{
    // Dots, blanks and digits are single bytes in UTF-8: the bytes give the same value.
    const QByteArray utf8 = text.toUtf8();
    return Parse_Slave_Address(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void compileAccessRecord(const pugi::xml_node &row, bool write, int32_t masterType,
                         BACnet_Access_Record &rec, int *itemCount)
{
    using namespace AccessRec;
    if (itemCount)
        *itemCount = 0;
    uint8_t *p = rec.data();
    RowReader r(row);

    uint32_t slave = 0;
    if (masterType == 0)
        slave = Parse_Slave_Address(r.bytes(Attr::IP_Address_Slave_ID));
    else if (masterType == 1)
        slave = uint8_t(r.number(Attr::IP_Address_Slave_ID, 1));
    storeLE32(p + Slave_Address, slave);

    p[Service] = write ? Service_Write : Service_Read;
    if (write) {
        p[Data_Type] = uint8_t(Data_Type_Code(r.bytes(Attr::Data_Type)));
        p[Priority] = uint8_t(r.number(Attr::Priority, 0));
    }
    p[Byte_Count] = uint8_t(r.number(Attr::NumByte, 0));
    p[Options] |= typeOption(masterType);
    if (write && r.isYes(Attr::OnChange))
        p[Options] |= 0x10;

    storeLE16(p + Property, uint16_t(Property_Code(r.bytes(Attr::Property))));
    storeLE16(p + Object_Type, uint16_t(Object_Type_Code(r.bytes(Attr::Object_Type))));
    storeLE16(p + Max_Errors, uint16_t(r.number(Attr::MaxError, 0)));
    storeLE16(p + Position, uint16_t(r.number(Attr::Position, 0)));
    p[Start_Bit] = uint8_t(r.number(Attr::StartBit, 0));

    int poll = 0;
    if (!write || r.isYes(Attr::OnTimer))
        poll = r.number(Attr::PollTime, 1000);
    storeLE32(p + Poll_Time, uint32_t(poll));

    storeLE32(p + Instance, uint32_t(r.number(Attr::Instance, 0)));

    if (r.isYes(Attr::Enable_Destination))
        p[Dest_Options] |= 0x02;
    storeLE16(p + Dest_Network, uint16_t(r.number(Attr::Destination_Network, 1)));
    compileDestination(r, rec, itemCount);
}

} // namespace rv318
