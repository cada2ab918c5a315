#pragma once
// The flasher's job file Ethernet_Update.xml: what the update window asks the flasher to write
// into the device, and where the flasher is found.

#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace rv318 {

inline const QString Job_File_Name = QStringLiteral("Ethernet_Update.xml");
// The log the stand-in flasher appends to, beside the job.
inline const QString Flasher_Log_Name = QStringLiteral("Ethernet_Update.log");
// The device firmware image, supplied in Master_Dir beside the configurator.
inline const QString Firmware_File_Name = QStringLiteral("sim318-K205.sim");
#ifdef Q_OS_WIN
inline const QString Flasher_File_Name = QStringLiteral("Ethernet_Update.exe");
#else
inline const QString Flasher_File_Name = QStringLiteral("Ethernet_Update");
#endif

// What the update window's fields and check boxes hold when "Execute" is pressed.
struct UpdateJob {
    QString IP_Address_Dev;      // the four address fields joined with ".", as typed
    bool Firmware = true;        // CB_Firmware
    bool Read_Firm = true;       // CB_Read_Firm
    bool Conf = true;            // CB_Conf
    bool Read_Conf = true;       // CB_Read_Conf
    QString Master_Dir;          // holds the firmware image
    QString Conf_Path;           // the active configuration, holds bin/bank1.bin and bin/bank2.bin
};

// Start addresses that tell the three kinds of image apart.
inline constexpr const char *Firmware_Start_Address = "0x8000";
inline constexpr const char *Bank2_Start_Address = "0x5C000";
inline constexpr const char *Bank1_Start_Address = "0x68000";

// Replaces `doc` with the job: firmware, bank 2, bank 1 as the check boxes select them, with
// Ope_GoToApp_After "1" on the last operation only.
void buildUpdateJob(const UpdateJob &job, pugi::xml_document &doc);

// The job as the bytes of the file (UTF-8 with declaration, one element per line).
QByteArray updateJobBytes(const UpdateJob &job);

// Writes the job atomically to `path`, replacing any earlier job.
bool Compile_XML_Parameter(const UpdateJob &job, const QString &path, QString *error = nullptr);

// How the flasher is started for a job in `exeDir`.
struct FlasherLaunch {
    QString program;     // full path of the flasher
    QStringList arguments;   // none when the flasher's folder is the job's folder
};
// The flasher in `exeDir` when it is there (it reads the job from its own folder, no arguments);
// otherwise the one beside the running executable (`appDir`), told where the job lies.
FlasherLaunch flasherLaunch(const QString &exeDir, const QString &appDir);

} // namespace rv318
