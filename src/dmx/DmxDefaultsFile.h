#pragma once
// DMX_Default_Values.xml: the start-up value and note of each DMX channel in use, and the check
// the DMX window runs before it writes them.

#include "common/XmlFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rv318 {

class LangTable;

// The device has 512 DMX channels.
constexpr int Dmx_Max_Channels = 512;

struct DmxDefaultRow {
    QString Default_Value = QStringLiteral("0");
    QString Mnemonic;
    bool operator==(const DmxDefaultRow &) const = default;
};

// How many channel rows a channel count gives: none below 1, at most 512.
int dmxRowCount(int channelCount);

// The channel count from ParGen.xml (512 when the file, the key or a number is missing),
// already held to 0..512. `load` tells whether the file was damaged.
struct DmxChannelCount {
    int rows = Dmx_Max_Channels;
    XmlLoad load;
};
DmxChannelCount readDmxChannelCount(const QString &parGenPath);

struct DmxDefaultsRead {
    QList<DmxDefaultRow> rows; // exactly the asked number, "0" and empty beyond the stored ones
    XmlLoad load;              // Missing: no file (not an error); Malformed/Unreadable: defaults
};
// Reads the first `rowCount` children of the root by position, whatever their names; a missing
// attribute gives "0" or an empty note.
DmxDefaultsRead readDmxDefaults(const QString &path, int rowCount);

// Writes one Row per entry, in order, as a fresh document, atomically.
bool writeDmxDefaults(const QString &path, const QList<DmxDefaultRow> &rows, QString *error = nullptr);

// The first failing row of the check; row 0 when every value is within 0..255.
struct DmxCheck {
    static constexpr int PrefixEntry = 2607; // "Error row "
    static constexpr int DetailEntry = 2608; // "!! Default Value must be between 0 and 255"
    int row = 0;                             // 1-based
    int langIndex = -1;                      // DetailEntry when failed, -1 when passed
    bool ok() const { return row == 0; }
    // The message as the window shows it: prefix, row number, detail, without separators.
    QString message(const LangTable &lang) const;
};

// Each "Default Value" text in channel order must be a decimal integer within 0..255.
DmxCheck Controllo_dati(const QStringList &defaultValues);

} // namespace rv318
