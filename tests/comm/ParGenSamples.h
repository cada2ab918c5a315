#pragma once
// Settings that exercise every key: texts kept as typed, the unselected variant's fields,
// list positions other than the defaults.

#include "comm/ParGenFile.h"

#include <QMetaType>

Q_DECLARE_METATYPE(rv318::ParGenValues)

// BACnet/IP with a leading zero and an unticked gateway holding an out-of-range octet.
inline rv318::ParGenValues ipSample()
{
    rv318::ParGenValues v;
    v.BACnet_Master_IP1 = QStringLiteral("010");
    v.BACnet_Master_IP2 = QStringLiteral("1");
    v.BACnet_Master_IP3 = QStringLiteral("2");
    v.BACnet_Master_IP4 = QStringLiteral("3");
    v.BACnet_Master_SM1 = QStringLiteral("255");
    v.BACnet_Master_SM2 = QStringLiteral("255");
    v.BACnet_Master_SM3 = QStringLiteral("0");
    v.BACnet_Master_SM4 = QStringLiteral("0");
    v.BACnet_Master_EN_GAT = false;
    v.BACnet_Master_GAT1 = QStringLiteral("999");
    v.BACnet_Master_Port = QStringLiteral("47809");
    v.BACnet_Master_IP_Device_Name = QStringLiteral("gw-é&<1>");
    v.BACnet_Master_Dev_Instance = QStringLiteral("4194303");
    v.BACnet_Master_TimeOut_Polling = QStringLiteral("1000000000");
    v.BACnet_Master_Ser_Baud = 3;
    v.BACnet_Master_Ser_Par = 2;
    v.BACnet_Master_Ser_Device_Name = QStringLiteral("unused");
    v.BACnet_Master_Ser_MAC_Address = QStringLiteral("abc");
    v.DMX_DMX = 0;
    v.DMX_Num_Channels = QStringLiteral("024");
    return v;
}

// MS/TP at 76800 baud, with unchecked IP-side fields out of range or empty.
inline rv318::ParGenValues mstpSample()
{
    rv318::ParGenValues v;
    v.BACnet_Master_Type = 1;
    v.BACnet_Master_IP4 = QStringLiteral("999");
    v.BACnet_Master_EN_GAT = true;
    v.BACnet_Master_GAT4 = QStringLiteral(" 7 ");
    v.BACnet_Master_Port = QStringLiteral("");
    v.BACnet_Master_Ser_Baud = 8;
    v.BACnet_Master_Ser_Par = 1;
    v.BACnet_Master_Ser_Device_Name = QStringLiteral("serialname");
    v.BACnet_Master_Ser_MAC_Address = QStringLiteral("127");
    v.BACnet_Master_Ser_Max_Master = QStringLiteral("010");
    v.BACnet_Master_Ser_Max_Info_Frames = QStringLiteral("100");
    v.BACnet_Master_Ser_Dev_Instance = QStringLiteral("12345");
    v.DMX_Num_Channels = QStringLiteral("512");
    return v;
}

