#pragma once
// ParGen.xml: the communication settings of one configuration, and the checks the
// communication window runs before it writes them.

#include "common/XmlFile.h"

#include <QString>
#include <QStringList>

namespace rv318 {

// The 27 keys as the window holds them. Text keys keep the text exactly as typed; list keys
// hold the list position (-1 or any other out-of-list number means "no selection").
struct ParGenValues {
    int BACnet_Master_Type = 0;                 // 0 BACnet/IP, 1 BACnet MS/TP
    QString BACnet_Master_IP1 = QStringLiteral("192");
    QString BACnet_Master_IP2 = QStringLiteral("168");
    QString BACnet_Master_IP3 = QStringLiteral("0");
    QString BACnet_Master_IP4 = QStringLiteral("10");
    QString BACnet_Master_SM1 = QStringLiteral("255");
    QString BACnet_Master_SM2 = QStringLiteral("255");
    QString BACnet_Master_SM3 = QStringLiteral("255");
    QString BACnet_Master_SM4 = QStringLiteral("0");
    bool BACnet_Master_EN_GAT = false;
    QString BACnet_Master_GAT1 = QStringLiteral("192");
    QString BACnet_Master_GAT2 = QStringLiteral("168");
    QString BACnet_Master_GAT3 = QStringLiteral("0");
    QString BACnet_Master_GAT4 = QStringLiteral("1");
    QString BACnet_Master_Port = QStringLiteral("47808");
    QString BACnet_Master_IP_Device_Name = QStringLiteral("devicename1");
    QString BACnet_Master_Dev_Instance = QStringLiteral("0");
    QString BACnet_Master_TimeOut_Polling = QStringLiteral("2000");
    int BACnet_Master_Ser_Baud = 0;             // position in parGenBaudRates()
    int BACnet_Master_Ser_Par = 0;              // 0 NONE, 1 ODD, 2 EVEN
    QString BACnet_Master_Ser_Device_Name = QStringLiteral("devicename1");
    QString BACnet_Master_Ser_MAC_Address = QStringLiteral("0");
    QString BACnet_Master_Ser_Max_Master = QStringLiteral("1");
    QString BACnet_Master_Ser_Max_Info_Frames = QStringLiteral("1");
    QString BACnet_Master_Ser_Dev_Instance = QStringLiteral("0");
    int DMX_DMX = 1;                            // 0 IN, 1 OUT
    QString DMX_Num_Channels = QStringLiteral("512");

    bool operator==(const ParGenValues &) const = default;

    // The channel count as a number; 512 when the text is not an integer.
    int dmxChannelCount() const;
};

// The element names in the order they are written.
QStringList parGenKeys();

// The baud rates in list order (76800 stands last, after 115200).
QStringList parGenBaudRates();

struct ParGenRead {
    ParGenValues values;    // defaults for every key the file did not give
    XmlLoad load;           // Missing: no file (not an error); Malformed/Unreadable: values are defaults
    QStringList present;    // keys the file held with a readable text
    bool has(const QString &key) const { return present.contains(key); }
};

// Reads `path` with the window's per-key defaults: the root is the first node whatever its name,
// keys are looked up by name (first occurrence), list keys fall back to 0 (DMX_DMX to 1) when their
// text is not an integer, and the gateway is ticked exactly when its text is "1".
ParGenRead readParGen(const QString &path);

// Writes all 27 keys in order as a fresh document, atomically. On failure returns false and
// sets `error`.
bool writeParGen(const QString &path, const ParGenValues &values, QString *error = nullptr);

// The first failing check: its Lang_Table entry, the window control and the file key.
struct ParGenCheck {
    int langIndex = -1;     // -1: every check passed
    QString control;        // e.g. "E_IP1"
    QString key;            // e.g. "BACnet_Master_IP1"
    bool ok() const { return langIndex < 0; }
};

// The checks of the communication window before saving, in its order: the BACnet/IP fields
// for type 0, the MS/TP fields for type 1, nothing BACnet for any other type, then the DMX
// channel count. A text that is not an integer counts as -1 and fails every range.
ParGenCheck Controllo_Dati(const ParGenValues &values);

} // namespace rv318
