/*
 * Builds three project files with pugixml and writes each through saveXmlFile, returning its
 * result: the ParGen.xml key list, an access file with a read section and a write section of 512
 * rows each, and 512 DMX default rows. The three writers share no state and can run in any order.
 * Each access row takes its destination length from kDestLengths in turn, and destAddress formats
 * an address to match that length.
 */
#pragma once
// The largest project the windows can write, as files: 512 read and 512 write access rows, all
// enabled and routed (every destination length in turn), every ParGen.xml key, 512 DMX rows.
// Every row passes the access window's check.

#include "common/XmlFile.h"

#include <QString>
#include <iterator>
#include <string>
#include <utility>

namespace bench {

using rv318::saveXmlFile;

// Row i uses entry i % 11, so rows 0, 11, 22 and so on all get "1". The digit after "M" is the
// count of comma-separated bytes that destAddress writes.
inline const char *const kDestLengths[] = {"1", "2", "6", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"};

inline std::string destAddress(const std::string &length, int row)
{
    // Row 300 gives "44".
    if (length == "1")
        return std::to_string(row % 256);
    // The offset keeps the value between 1 and 65535, never 0.
    if (length == "2")
        return std::to_string(1 + row % 65535);
    if (length == "6")
        return "10.0." + std::to_string(row / 256) + "." + std::to_string(row % 256) + ":47808";
    // Appended piece by piece: GCC 12 at -O3 reads `"," + std::string` as an overlapping copy
    // (-Wrestrict, a false alarm) and fails a -Werror build.
    std::string list;
    // Only the "M" lengths reach this point, and their second character is the count. For example,
    // "M3" at row 254 gives "254,255,0".
    for (int i = 0; i < length[1] - '0'; ++i) {
        if (i)
            list += ',';
        list += std::to_string((row + i) % 256);
    }
    return list;
}

inline bool writeParGen(const QString &path, int dmxDirection)
{
    // Written in array order. DMX_DMX carries the direction that the caller passes in.
    const std::pair<const char *, std::string> keys[] = {
        {"BACnet_Master_Type", "0"}, {"BACnet_Master_IP1", "192"}, {"BACnet_Master_IP2", "168"},
        {"BACnet_Master_IP3", "1"}, {"BACnet_Master_IP4", "50"}, {"BACnet_Master_SM1", "255"},
        {"BACnet_Master_SM2", "255"}, {"BACnet_Master_SM3", "255"}, {"BACnet_Master_SM4", "0"},
        {"BACnet_Master_EN_GAT", "1"}, {"BACnet_Master_GAT1", "192"}, {"BACnet_Master_GAT2", "168"},
        {"BACnet_Master_GAT3", "1"}, {"BACnet_Master_GAT4", "1"}, {"BACnet_Master_Port", "47808"},
        {"BACnet_Master_IP_Device_Name", "benchgateway15c"}, {"BACnet_Master_Dev_Instance", "4194303"},
        {"BACnet_Master_TimeOut_Polling", "2000"}, {"BACnet_Master_Ser_Baud", "7"}, {"BACnet_Master_Ser_Par", "2"},
        {"BACnet_Master_Ser_Device_Name", "devicename1"}, {"BACnet_Master_Ser_MAC_Address", "127"},
        {"BACnet_Master_Ser_Max_Master", "127"}, {"BACnet_Master_Ser_Max_Info_Frames", "100"},
        {"BACnet_Master_Ser_Dev_Instance", "4194303"}, {"DMX_DMX", std::to_string(dmxDirection)},
        {"DMX_Num_Channels", "512"},
    };
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Par_Gen");
    // Each key becomes one child element, with its value as the element's text.
    for (const auto &[name, value] : keys)
        root.append_child(name).text().set(value.c_str());
    return saveXmlFile(doc, path);
}

inline bool writeAccess(const QString &path)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("BACnet_Master_Access");
    // Section 0 is BACnet_Read and section 1 is BACnet_Write. Both get the same 512 row layout.
    for (int section = 0; section < 2; ++section) {
        const bool read = section == 0;
        pugi::xml_node rows = root.append_child(read ? "BACnet_Read" : "BACnet_Write");
        for (int i = 0; i < 512; ++i) {
            // Copied into a std::string because destAddress indexes into it.
            const std::string len = kDestLengths[i % std::size(kDestLengths)];
            // The third octet is i / 250 and the fourth is 1 + i % 250, so row 511 gets
            // 192.168.2.12.
            const std::string slave = "192.168." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250);
            auto set = [&](pugi::xml_node row, const char *name, const std::string &v) {
                row.append_attribute(name).set_value(v.c_str());
            };
            pugi::xml_node row = rows.append_child("row");
            set(row, "Enable", "Y");
            set(row, "IP_Address_Slave_ID", slave);
            set(row, "Object_Type", read ? "Analog Value" : "Positive Integer Value");
            // Data_Type, Priority, OnChange and OnTimer are added to write rows only.
            if (!read)
                set(row, "Data_Type", "Unsigned Int");
            set(row, "Instance", std::to_string(4194303 - i));
            set(row, "Property", "Present Value (85)");
            // Cycles through priorities 1 to 16.
            if (!read)
                set(row, "Priority", std::to_string(1 + i % 16));
            set(row, "NumByte", "4");
            set(row, "Enable_Destination", "Y");
            set(row, "Destination_Network", std::to_string(1 + i));
            set(row, "Destination_Length", len);
            set(row, "Destination_Address", destAddress(len, i));
            if (!read) {
                set(row, "OnChange", i % 2 ? "Y" : "N");
                set(row, "OnTimer", "Y");
            }
            set(row, "PollTime", std::to_string(100 + i));
            set(row, "MaxError", "3");
            set(row, "Position", std::to_string(i));
            set(row, "StartBit", "0");
            set(row, "Mnemonic", "Channel " + std::to_string(i + 1) + " of the lighting desk, routed");
        }
    }
    return saveXmlFile(doc, path);
}

inline bool writeDmx(const QString &path)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("DMX_Default_Values");
    for (int i = 0; i < 512; ++i) {
        pugi::xml_node row = root.append_child("Row");
        // Values stay within 0..255; for example, row 40 gives 280 % 256 = 24.
        row.append_attribute("Default_Value").set_value(std::to_string((i * 7) % 256).c_str());
        row.append_attribute("Mnemonic").set_value(("Fixture " + std::to_string(i + 1)).c_str());
    }
    return saveXmlFile(doc, path);
}

} // namespace bench
