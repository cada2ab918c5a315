#pragma once
// One compiled BACnet access entry: the 48 bytes that bank 2 holds per entry, kept as bytes
// so that the compile sets exactly the bytes it owns and the rest stays as the reset left it.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <string_view>
#include <pugixml.hpp>

namespace rv318 {

inline constexpr int BACnet_Access_Record_Size = 48;
inline constexpr int BACnet_Access_Max_Records = 1024;
inline constexpr int BACnet_Dest_Address_Size = 8;

// Byte offsets inside a record.
namespace AccessRec {
inline constexpr int Slave_Address = 0;     // 8 bytes
inline constexpr int Service = 8;
inline constexpr int Data_Type = 9;
inline constexpr int Priority = 10;
inline constexpr int Byte_Count = 11;
inline constexpr int Options = 12;
inline constexpr int Start_Bit = 13;
inline constexpr int Dest_Options = 14;
inline constexpr int Property = 16;         // u16
inline constexpr int Object_Type = 18;      // u16
inline constexpr int Max_Errors = 20;       // u16
inline constexpr int Position = 22;         // u16
inline constexpr int Poll_Time = 24;        // u32
inline constexpr int Instance = 28;         // u32
inline constexpr int Dest_Network = 32;     // u16
inline constexpr int Dest_Length = 34;
inline constexpr int Dest_Address = 35;     // 8 bytes
inline constexpr int Scale = 44;            // IEEE single 1.0
} // namespace AccessRec

inline constexpr uint8_t Service_Read = 12;   // ReadProperty
inline constexpr uint8_t Service_Write = 15;  // WriteProperty

using BACnet_Access_Record = std::array<uint8_t, BACnet_Access_Record_Size>;

// The reset state of a record: all zero but the Scale, 1.0f (00 00 80 3F).
BACnet_Access_Record resetAccessRecord();

// The slave address under master type 0: "a.b.c.d" as a*2^24 + b*2^16 + c*2^8 + d, each part
// trimmed, not a number = 0, no range checks; fewer than three dots gives 0.
uint32_t Parse_Slave_Address(const QString &text);
// The same on the UTF-8 text a file holds.
uint32_t Parse_Slave_Address(std::string_view utf8);

// An entry whose Enable, trimmed and upper-cased, is "N": it takes no record.
bool accessEntrySkipped(const pugi::xml_node &row);

// Fills `rec` (in its reset state) from one `row` element. `write` selects a write record.
// When the destination address has more than 8 items, only the first 8 are compiled and
// `itemCount` receives the number of items of an M-form address (else 0).
void compileAccessRecord(const pugi::xml_node &row, bool write, int32_t masterType,
                         BACnet_Access_Record &rec, int *itemCount = nullptr);

} // namespace rv318
