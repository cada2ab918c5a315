#pragma once
// The configurator's process-wide values, owned by one object (the application) and handed to
// every window and routine that reads them.

#include "common/LangTable.h"

#include <QString>

namespace rv318 {

inline const QString Product_Code = QStringLiteral("RV318-K205");
inline const QString Product_Desc = QStringLiteral("DMX / BACnet Master - Converter");
inline const QString Main_Caption = QStringLiteral("Tarvik - Configurator RV318-K205 - DMX / BACnet Master ");
inline const QString Default_IP_Address = QStringLiteral("192.168.2.205");

// Project file paths; only the first two and the last are read by this build.
struct ProjectFiles {
    QString ParGen_Path;
    QString BACnet_Master_Access_Path;
    QString Modbus_Master_Access_Path;
    QString Modbus_TCP_Master_Access_Path;
    QString CAN_Receive_Frames_Path;
    QString CAN_Send_Frames_Path;
    QString CAN_Receive_Info_Path;
    QString CAN_Send_Info_Path;
    QString CANopen_SDO_Server_Path;
    QString CANopen_SDO_Client_Path;
    QString CANopen_PDO_Access_Path;
    QString DeviceNet_Master_Network_Path;
    QString DeviceNet_Master_Define_Offset_Path;
    QString NMEA_2000_Receive_Path;
    QString NMEA_2000_Transmit_Path;
    QString J1939_Receive_Path;
    QString J1939_Transmit_Path;
    QString KNX_SetAccess_Path;
    QString SNMP_Trap_Path;
    QString DMX_Default_Values_Path;

    // Every path as `confPath` + separator + its file name, in the fixed order.
    static ProjectFiles forConfiguration(const QString &confPath);
    // True when at least one of the files this build reads (ParGen.xml, BACnet_Master_Access.xml,
    // DMX_Default_Values.xml) is there: the folder is a configuration.
    bool anyInUse() const;
};

struct Globals {
    // Working folders; `Exe_Dir` is the workspace (the executable's folder or --workspace).
    QString Exe_Dir;
    QString Master_Dir;
    QString Projects_Dir;
    QString Language_Dir;

    // Active configuration; `Conf_Path` is empty exactly when none is open.
    QString Conf_Name;
    QString Conf_Path;

    // Settings file values.
    QString Last_IP_Address = Default_IP_Address;
    QString Language_Name = QStringLiteral("English");
    bool Enable_Internet = false;
    bool Enable_Update = false;
    QString EDE_File_Path;

    // Table options of the current run only.
    bool Opt_Enter_Next_Cell = false;
    bool Opt_Auto_Size_Cols = false;

    ProjectFiles files;
    LangTable Lang_Table;

    // Sets the three working folders below `exeDir`.
    void setExeDir(const QString &exeDir);
    // Rebuilds the project file paths from `Conf_Path`.
    void Set_Files() { files = ProjectFiles::forConfiguration(Conf_Path); }
    bool configurationOpen() const { return !Conf_Path.isEmpty(); }
    // Entry `index` of the string table.
    QString lang(int index) const { return Lang_Table.text(index); }
};

} // namespace rv318
