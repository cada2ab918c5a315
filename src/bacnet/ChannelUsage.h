#pragma once
// Which DMX channels the rows of an access table occupy, and what is wrong with them.
//
// A row occupies its Position and the channels after it, as many as the byte count of its object
// type (the count the EDE import lays rows out by, Get_NumByte_EDE); a bit string, whose length
// varies, and a type outside the vocabulary (a proprietary number, an unknown name) take 1.
// Position is the channel index the device gets (0 .. count - 1); the DMX channels the device
// drives or reads are numbered from 1 as the DMX values window numbers them, so Position p is
// channel p + 1.
//
// The rows counted are the rows that reach the device: rows 1, 2, ... up to the first row whose
// key is empty (the rows the file keeps), less the rows whose Enable, trimmed and upper-cased, is
// "N" (the only rows the compile skips; a lower-case "y" or an empty Enable still compiles).
//
// The read table and the write table are separate channel spaces: the read table fills the DMX
// channels the gateway sends, the write table takes the channels it receives, and the compile
// puts only one of them into the device (read for DMX out, write for DMX in). Rows of one table
// never collide with rows of the other.
//
// Findings are warnings: the tables still save and compile as they are.

#include "bacnet/AccessFile.h"

#include <QList>
#include <QString>

namespace rv318 {

class LangTable;
class TextGrid;

// DMX channels in one universe.
inline constexpr int Dmx_Universe_Channels = 512;

// The section the compile puts into the device: the read table when the gateway sends DMX
// (direction not 0 and a channel count that is not 0 in its 16 bits), else the write table.
AccessSection accessSectionCompiled(int dmxDirection, int channelCount);

// The channels a row of object type `objectType` (the cell text) occupies.
int channelsOfObjectType(const QString &objectType);

struct ChannelRow {
    int row = 0;             // grid row, as the user sees it (1..512)
    QString mnemonic;
    QString objectType;      // the cells as typed
    QString instance;
    QString positionText;
    int position = -1;       // the channel index; -1 when the Position is not a number of 0 or more
    int bytes = 1;           // channels it occupies
    // Set by the usage: the rows (their index in ChannelUsage::rows) that share a channel with it.
    QList<int> sharesWith;
    bool pastCount = false;  // runs past the channel count

    bool hasPosition() const { return position >= 0; }
    // DMX channels, from 1; 0 when it has no position.
    int firstChannel() const { return hasPosition() ? position + 1 : 0; }
    int lastChannel() const { return hasPosition() ? position + bytes : 0; }
};

enum class ChannelFindingKind { Overlap, PastCount, NoPosition };

struct ChannelFinding {
    ChannelFindingKind kind = ChannelFindingKind::Overlap;
    int rowIndex = 0;        // into ChannelUsage::rows
    // Overlap: the earlier rows (grid rows) it shares channels with, and the shared channels;
    // PastCount: the channels past the count.
    QList<int> otherRows{};
    int firstChannel = 0;
    int lastChannel = 0;
};

struct ChannelUsage {
    AccessSection section = AccessSection::Read;
    int channelCount = Dmx_Universe_Channels;  // as configured
    QList<ChannelRow> rows{};                  // the counted rows, in row order
    // In row order; an overlap is named once, at the later of the rows involved.
    QList<ChannelFinding> findings{};

    // Rows (indexes into `rows`) on DMX channel `channel` (from 1), in row order.
    QList<int> rowsOnChannel(int channel) const;
    // The row index of grid row `row`, or -1 when that row is not counted.
    int indexOfRow(int row) const;

    // What is wrong, from the string table: "shares channels 5-8 with row 1".
    QString detail(const ChannelFinding &f, const LangTable &lang) const;
    // The finding in one line: table, row, the Mnemonic in quotes when there is one, and detail().
    QString message(const ChannelFinding &f, const LangTable &lang) const;
};

// The usage of one table. `channelCount` is DMX_Num_Channels as a number.
ChannelUsage channelUsage(const TextGrid &grid, AccessSection section, int masterType, int channelCount);

} // namespace rv318
