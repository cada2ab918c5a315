/*
 * Holds the element names of ParGen.xml as constants, one per key plus the root element name.
 * ParGenFile.cpp passes them to forEachKey and uses them in Controllo_Dati's ranges, so a key
 * spelled here is the same when it is read, written, listed or checked. Renaming a constant
 * renames that element in every file written from then on.
 */
#pragma once
// The element names of ParGen.xml, named once for the reader, the writer, the window's checks
// and the compiler. Each keeps its own default for a key the file does not give.

namespace rv318::pargen_key {

// writeParGen creates the root under this name. readParGen finds the root through documentRoot,
// not by looking up this name.
inline constexpr char Root[] = "Par_Gen";
inline constexpr char BACnet_Master_Type[] = "BACnet_Master_Type";
inline constexpr char BACnet_Master_IP1[] = "BACnet_Master_IP1";
inline constexpr char BACnet_Master_IP2[] = "BACnet_Master_IP2";
inline constexpr char BACnet_Master_IP3[] = "BACnet_Master_IP3";
inline constexpr char BACnet_Master_IP4[] = "BACnet_Master_IP4";
inline constexpr char BACnet_Master_SM1[] = "BACnet_Master_SM1";
inline constexpr char BACnet_Master_SM2[] = "BACnet_Master_SM2";
inline constexpr char BACnet_Master_SM3[] = "BACnet_Master_SM3";
inline constexpr char BACnet_Master_SM4[] = "BACnet_Master_SM4";
inline constexpr char BACnet_Master_EN_GAT[] = "BACnet_Master_EN_GAT";
inline constexpr char BACnet_Master_GAT1[] = "BACnet_Master_GAT1";
inline constexpr char BACnet_Master_GAT2[] = "BACnet_Master_GAT2";
inline constexpr char BACnet_Master_GAT3[] = "BACnet_Master_GAT3";
inline constexpr char BACnet_Master_GAT4[] = "BACnet_Master_GAT4";
inline constexpr char BACnet_Master_Port[] = "BACnet_Master_Port";
inline constexpr char BACnet_Master_IP_Device_Name[] = "BACnet_Master_IP_Device_Name";
inline constexpr char BACnet_Master_Dev_Instance[] = "BACnet_Master_Dev_Instance";
inline constexpr char BACnet_Master_TimeOut_Polling[] = "BACnet_Master_TimeOut_Polling";
inline constexpr char BACnet_Master_Ser_Baud[] = "BACnet_Master_Ser_Baud";
inline constexpr char BACnet_Master_Ser_Par[] = "BACnet_Master_Ser_Par";
inline constexpr char BACnet_Master_Ser_Device_Name[] = "BACnet_Master_Ser_Device_Name";
inline constexpr char BACnet_Master_Ser_MAC_Address[] = "BACnet_Master_Ser_MAC_Address";
inline constexpr char BACnet_Master_Ser_Max_Master[] = "BACnet_Master_Ser_Max_Master";
inline constexpr char BACnet_Master_Ser_Max_Info_Frames[] = "BACnet_Master_Ser_Max_Info_Frames";
inline constexpr char BACnet_Master_Ser_Dev_Instance[] = "BACnet_Master_Ser_Dev_Instance";
// This list key stores 0 for IN and 1 for OUT, and readParGen falls back to 1 when its text is not
// an integer.
inline constexpr char DMX_DMX[] = "DMX_DMX";
inline constexpr char DMX_Num_Channels[] = "DMX_Num_Channels";

} // namespace rv318::pargen_key
