#pragma once
// The DMX channel usage of a configuration as check and map report it: the access table the
// compile puts into the device, and its findings as warnings.

#include "JsonReport.h"
#include "bacnet/ChannelUsage.h"

#include <QList>
#include <QString>

namespace rv318 {
class AccessTables;
class LangTable;
struct ParGenValues;
}

namespace rv318::cli {

// The usage of the table the compile takes, by the communication settings (master type, DMX
// direction and channel count).
ChannelUsage compiledChannelUsage(const AccessTables &tables, const ParGenValues &settings);

// One warning per finding: the file, the table, the row, the column "Position" and the finding,
// led by the row's Mnemonic in quotes when it has one.
QList<Finding> channelWarnings(const ChannelUsage &usage, const LangTable &lang, const QString &file);

} // namespace rv318::cli
