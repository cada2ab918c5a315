#pragma once
// One compiled BACnet access entry: the 48 bytes that bank 2 holds per entry, kept as bytes
// so that the compile sets exactly the bytes it owns and the rest stays as the reset left it.

#include <array>
#include <cstdint>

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

} // namespace rv318
