/*
 * Holds every value of the 2048-byte bank 1 settings record as typed fields with reset values, in
 * the order Serialize_Param_Record writes them. It also holds the constants that place the record,
 * its checksum and the DMX defaults in the image. Reset_Param_Record restores these initialisers,
 * Load_Comm_Settings overwrites the configurable ones, and the serialiser turns all of them,
 * reserved and fixed alike, into bytes. The number ending each Reserved or Fixed name is that
 * field's image offset, and the array sizes keep every offset consistent.
 */
#pragma once
// The settings part of bank 1, field by field in image order, with the reset value of each.
// Serialize_Param_Record writes it little-endian with explicit stores; its C++ layout never
// reaches a file.

#include <array>
#include <cstdint>

namespace rv318 {

struct ParamRecord {
    uint32_t Fixed_0 = 125000;                            // offset 0
    // Two words at offsets 4..11. Each named offset equals the previous field's offset plus its
    // byte size.
    std::array<uint32_t, 2> Reserved_4{};
    uint32_t BACnet_Ser_Baud = 9600;                      // 12
    uint16_t BACnet_Ser_Data_Bits = 8;                    // 16
    uint16_t BACnet_Ser_Parity = 0;                       // 18
    std::array<uint32_t, 5> Reserved_20{};
    std::array<uint8_t, 4> BACnet_IP_Address{192, 168, 0, 10};      // 40
    std::array<uint8_t, 4> BACnet_Subnet_Mask{255, 255, 255, 0};     // 44
    std::array<uint8_t, 4> BACnet_Gateway{255, 255, 255, 255};       // 48, all 255: no gateway
    uint16_t Fixed_52 = 10000;
    uint16_t Fixed_54 = 10001;
    uint16_t Fixed_56 = 10001;
    // The reset value is 0, but a readable settings file always sets it, to 47808 when the key is
    // missing.
    uint16_t BACnet_UDP_Port = 0;                         // 58
    uint32_t Fixed_60 = 9600;
    uint16_t Fixed_64 = 8;
    uint16_t Reserved_66 = 0;
    std::array<uint32_t, 3> Reserved_68{};
    std::array<uint8_t, 16> BACnet_Device_Name{};         // 80, byte 95 always 0
    std::array<uint8_t, 4> Function_Flags{};              // 96
    std::array<uint8_t, 4> Reserved_100{};
    std::array<uint16_t, 2> Reserved_104{};
    std::array<uint32_t, 5> Reserved_108{};
    std::array<uint8_t, 4> Reserved_128{};
    // 30 words cover 132..251, which puts the table address at 252.
    std::array<uint32_t, 30> Reserved_132{};
    uint32_t BACnet_Table_Address = 0;                    // 252
    uint8_t BACnet_MSTP_MAC_Address = 0;                  // 256
    uint8_t BACnet_MSTP_Max_Master = 0;                   // 257
    std::array<uint8_t, 2> Reserved_258{};
    // Set to the number of access records actually compiled, at most BACnet_Access_Max_Records.
    uint32_t BACnet_Access_Count = 0;                     // 260
    uint32_t BACnet_Polling_Timeout = 0;                  // 264
    std::array<uint16_t, 2> Reserved_268{};
    std::array<uint32_t, 7> Reserved_272{};
    uint32_t BACnet_MSTP_Device_Instance = 0;             // 300
    uint32_t BACnet_IP_Device_Instance = 0;               // 304
    std::array<uint32_t, 20> Reserved_308{};
    std::array<uint8_t, 12> Reserved_388{};
    std::array<uint32_t, 6> Line_Baud{};                  // 400
    std::array<uint8_t, 6> Line_Parity{};                 // 424
    std::array<uint8_t, 6> Line_Aux{};                    // 430
    // Eight data-bit bytes, two more than the other line arrays, fill 436..443 so that the next
    // field lands at 444.
    std::array<uint8_t, 8> Line_Data_Bits{8, 8, 8, 8, 8, 8, 8, 8};  // 436
    std::array<uint32_t, 4> Reserved_444{};
    uint16_t Fixed_460 = 3671;
    std::array<uint16_t, 3> Reserved_462{};
    uint16_t Fixed_468 = 50000;
    uint16_t Fixed_470 = 50001;
    uint16_t Fixed_472 = 50002;
    uint16_t Reserved_474 = 0;
    uint16_t DMX_In_Channels = 0;                         // 476
    // 512 output channels is the reset value. It also makes the access compile choose the read
    // section when the settings file is missing.
    uint16_t DMX_Out_Channels = 512;                      // 478
    uint32_t DMX_Defaults_Address = 0;                    // 480
    std::array<uint32_t, 2> Reserved_484{};
    std::array<uint8_t, 32> Reserved_492{};
    std::array<uint32_t, 2> Reserved_524{};
    std::array<uint8_t, 512> Reserved_532{};
    std::array<uint32_t, 10> Reserved_1044{};
    std::array<uint8_t, 12> Reserved_1084{};
    std::array<uint32_t, 12> Reserved_1096{};
    std::array<uint16_t, 2> Reserved_1144{};
    // 165 words, 660 bytes, cover 1148..1807.
    std::array<uint32_t, 165> Reserved_1148{};
    std::array<uint8_t, 36> Reserved_1808{};
    std::array<uint32_t, 3> Reserved_1844{};
    std::array<uint8_t, 32> Reserved_1856{};
    std::array<uint32_t, 2> Reserved_1888{};
    uint32_t Fixed_1896 = 6000;
    uint32_t Fixed_1900 = 100;
    // The serialiser writes 8 zero bytes here (image offsets 1904..1911).
    std::array<uint8_t, 128> Reserved_1912{};
    // The last summed field, at 2040..2043, directly before the checksum at 2044.
    uint32_t Reserved_2040 = 0;
};

// Image offsets and sizes of bank 1.
inline constexpr int Bank1_Record_Size = 2048;      // record, gap and checksum
// Every byte before this offset is summed into the checksum stored here.
inline constexpr int Bank1_Checksum_Offset = 2044;
// Equal to Bank1_Record_Size: the DMX defaults follow the record directly.
inline constexpr int Bank1_DMX_Offset = 2048;
// 2048 record bytes plus 512 DMX default bytes.
inline constexpr int Bank1_Size = 2560;
// The access compile stores this in BACnet_Table_Address, and the settings load stores the next
// constant in DMX_Defaults_Address.
inline constexpr uint32_t BACnet_Table_Device_Address = 0x5C000;
inline constexpr uint32_t DMX_Defaults_Device_Address = 0x68800;

} // namespace rv318
