#pragma once
// Checking an Ethernet_Update.xml job the way a flasher must before it touches a device.

#include <QString>
#include <QStringList>

namespace rv318::flasher {

struct JobReport {
    bool sound = false;
    QString device;          // IP_Address_Dev
    QStringList operations;  // one line per operation: file, size, start address, read-back
    QString reason;          // why the job is refused
};

// Loads and checks the job at `jobPath`: every element present and well-formed, each named file
// present, readable and of the size its kind of image must have.
JobReport checkJob(const QString &jobPath);

} // namespace rv318::flasher
