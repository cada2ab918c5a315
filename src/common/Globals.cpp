/*
 * Builds the paths that Globals holds: the three working folders under the workspace, and one
 * project file path per protocol under a configuration folder. It also tells whether a folder
 * holds any of the files this build reads. Every path is made with joinPath.
 */
#include "Globals.h"

#include "common/TextRules.h"

#include <QFileInfo>

namespace rv318 {

ProjectFiles ProjectFiles::forConfiguration(const QString &confPath)
{
    ProjectFiles f;
    // The lambda keeps each field to one line: the folder joined with the literal Latin-1 file
    // name.
    auto p = [&](const char *name) { return joinPath(confPath, QString::fromLatin1(name)); };
    f.ParGen_Path = p("ParGen.xml");
    f.BACnet_Master_Access_Path = p("BACnet_Master_Access.xml");
    f.Modbus_Master_Access_Path = p("Modbus_Master_Access.xml");
    f.Modbus_TCP_Master_Access_Path = p("Modbus_TCP_Master_Access.xml");
    f.CAN_Receive_Frames_Path = p("CAN_Receive_Frames.xml");
    f.CAN_Send_Frames_Path = p("CAN_Send_Frames.xml");
    f.CAN_Receive_Info_Path = p("CAN_Receive_Info.xml");
    f.CAN_Send_Info_Path = p("CAN_Send_Info.xml");
    f.CANopen_SDO_Server_Path = p("CANopen_SDO_Server.xml");
    f.CANopen_SDO_Client_Path = p("CANopen_SDO_Client.xml");
    f.CANopen_PDO_Access_Path = p("CANopen_PDO_Access.xml");
    f.DeviceNet_Master_Network_Path = p("DeviceNet_Master_Network.xml");
    f.DeviceNet_Master_Define_Offset_Path = p("DeviceNet_Master_Define_Offset.xml");
    f.NMEA_2000_Receive_Path = p("NMEA_2000_Receive.xml");
    f.NMEA_2000_Transmit_Path = p("NMEA_2000_Transmit.xml");
    f.J1939_Receive_Path = p("J1939_Receive.xml");
    f.J1939_Transmit_Path = p("J1939_Transmit.xml");
    f.KNX_SetAccess_Path = p("KNX_SetAccess.xml");
    f.SNMP_Trap_Path = p("SNMP_Trap.xml");
    f.DMX_Default_Values_Path = p("DMX_Default_Values.xml");
    return f;
}

bool ProjectFiles::anyInUse() const
{
    // Only the three files this build reads are checked, and the check stops at the first one
    // found. A folder that holds only the other protocol files does not count as a configuration.
    for (const QString *path : {&ParGen_Path, &BACnet_Master_Access_Path, &DMX_Default_Values_Path})
        if (QFileInfo::exists(*path))
            return true;
    return false;
}

void Globals::setExeDir(const QString &exeDir)
{
    // The three subfolders are derived here, so a new workspace must come through this call and
    // not by setting Exe_Dir alone.
    Exe_Dir = exeDir;
    Master_Dir = joinPath(exeDir, QStringLiteral("MASTER"));
    Projects_Dir = joinPath(exeDir, QStringLiteral("PROJECTS"));
    Language_Dir = joinPath(exeDir, QStringLiteral("LANGUAGE"));
}

} // namespace rv318
