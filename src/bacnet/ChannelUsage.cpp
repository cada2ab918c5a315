/*
 * Works out which DMX channels each counted row of the read or the write access table occupies,
 * and turns clashes into findings. channelUsage reads the grid once into ChannelRow entries,
 * looking up each object-type text's channel count only once. It then links the rows that share
 * channels by a sweep in position order. Last, it walks the rows in row order to emit NoPosition,
 * Overlap and PastCount findings. rowsOnChannel, indexOfRow, detail and message only read the
 * ChannelUsage that results, and the last two take every text from the LangTable.
 */
#include "ChannelUsage.h"

#include "bacnet/AccessTables.h"
#include "bacnet/Vocabulary.h"
#include "common/LangAdded.h"
#include "common/LangTable.h"
#include "common/TextRules.h"

#include <QHash>

#include <algorithm>
#include <cstdint>

namespace rv318 {

namespace {

// The four cells the usage reads, taken from ReadCol or WriteCol by columnsOf so the rest of the
// code treats either table alike.
struct Columns {
    int objectType, instance, position, mnemonic;
};

Columns columnsOf(AccessSection s)
{
    if (s == AccessSection::Read)
        return {ReadCol::Object_Type, ReadCol::Instance, ReadCol::Position, ReadCol::Mnemonic};
    return {WriteCol::Object_Type, WriteCol::Instance, WriteCol::Position, WriteCol::Mnemonic};
}

// The compile skips exactly these rows.
bool enableIsNo(const QString &enable) { return TrimView(enable).compare(u"N", Qt::CaseInsensitive) == 0; }

// This is both one past the row's last channel index and its last DMX channel counted from 1:
// Position 4 with 4 bytes gives 8, channels 5 to 8.
int end(const ChannelRow &r) { return r.position + r.bytes; }

QString channelRange(int first, int last, const LangTable &lang)
{
    return first == last ? lang.text(Msg_Channel_One).arg(first)
                         : lang.text(Msg_Channel_Range).arg(first).arg(last);
}

} // namespace

// The count is cut to 16 bits before the test, so a count of 65536 counts as 0 and selects the
// write table.
AccessSection accessSectionCompiled(int dmxDirection, int channelCount)
{
    return dmxDirection != 0 && uint16_t(channelCount) != 0 ? AccessSection::Read : AccessSection::Write;
}

int channelsOfObjectType(const QString &objectType)
{
    // Check_Object_Type with the read table's rule knows every name; a proprietary number or an
    // unknown text has no byte count of its own.
    const int index = Check_Object_Type(objectType, 0);
    if (index < 1 || index > objectTypeNames().size())
        return 1;
    const int bytes = Get_NumByte_EDE(Object_Type_Code(objectType));
    return bytes == Variable_Length_Bytes ? 1 : bytes;
}

ChannelUsage channelUsage(const TextGrid &grid, AccessSection section, int masterType, int channelCount)
{
    ChannelUsage u;
    u.section = section;
    u.channelCount = channelCount;
    const Columns col = columnsOf(section);
    // Row 0 is never read; reading stops at the grid's last row or at Access_Data_Rows, whichever
    // comes first.
    const int lastRow = std::min(grid.rowCount() - 1, Access_Data_Rows);
    u.rows.reserve(lastRow);
    // A table names few object types, row after row: each is looked up in the vocabulary once.
    QHash<QString, int> bytesOfType;
    // The loop ends at the first row not in use, so rows after that gap are never counted even
    // when filled.
    for (int r = 1; r <= lastRow && accessRowInUse(grid, r, masterType); ++r) {
        if (enableIsNo(grid.cell(r, ReadCol::Enable)))
            continue;
        ChannelRow row;
        row.row = r;
        row.mnemonic = grid.cell(r, col.mnemonic);
        row.objectType = grid.cell(r, col.objectType);
        row.instance = grid.cell(r, col.instance);
        row.positionText = grid.cell(r, col.position);
        // Read as the compile reads it, untrimmed: a text that is not a number reaches the device
        // as Position 0.
        const auto position = parseInt32(row.positionText);
        // A negative number is treated like text: -1 leaves the row out of the sweep, so it gets
        // only a NoPosition finding.
        row.position = position && *position >= 0 ? *position : -1;
        auto known = bytesOfType.constFind(row.objectType);
        if (known == bytesOfType.cend())
            known = bytesOfType.insert(row.objectType, channelsOfObjectType(row.objectType));
        row.bytes = *known;
        u.rows << row;
    }

    // Rows that share a channel: a sweep over the rows in channel order, keeping those whose
    // channels reach the current row's first channel.
    QList<int> order;
    order.reserve(u.rows.size());
    for (int i = 0; i < u.rows.size(); ++i)
        if (u.rows.at(i).hasPosition())
            order << i;
    // The stable sort keeps rows with the same Position in row order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return u.rows.at(a).position < u.rows.at(b).position; });
    QList<int> open;
    for (const int i : order) {
        ChannelRow &row = u.rows[i];
        // An open row whose end is at or before this Position cannot reach this row or any later
        // one in sorted order. For example, an open row at 0 with 4 bytes (end 4) is dropped for a
        // row at 4 but kept for a row at 3, which shares channel 4.
        open.removeIf([&](int j) { return end(u.rows.at(j)) <= row.position; });
        for (const int j : open) {
            // Each pair is recorded on both rows exactly once, since a row only meets the rows
            // opened before it.
            row.sharesWith << j;
            u.rows[j].sharesWith << i;
        }
        open << i;
    }

    // The configured count is held to 0..512, so a count above one universe is checked against
    // 512.
    const int limit = std::clamp(channelCount, 0, Dmx_Universe_Channels);
    for (int i = 0; i < u.rows.size(); ++i) {
        ChannelRow &row = u.rows[i];
        // Sorting lets the loop below stop at the first row that comes later than this one.
        std::sort(row.sharesWith.begin(), row.sharesWith.end());
        if (!row.hasPosition()) {
            u.findings << ChannelFinding{ChannelFindingKind::NoPosition, i};
            continue;
        }
        ChannelFinding overlap{ChannelFindingKind::Overlap, i};
        for (const int j : row.sharesWith) {
            if (j > i)
                break;
            const ChannelRow &other = u.rows.at(j);
            // Shared channels of one pair: Position 4 with 4 bytes (5-8) and Position 6 with 4
            // bytes (7-10) give 7 to 8. Across several earlier rows, the finding spans from the
            // lowest first to the highest last channel.
            const int first = std::max(row.position, other.position) + 1;
            const int last = std::min(end(row), end(other));
            overlap.otherRows << other.row;
            // firstChannel starts at 0, so the first pair sets it outright instead of through min.
            overlap.firstChannel = overlap.otherRows.size() == 1 ? first : std::min(overlap.firstChannel, first);
            overlap.lastChannel = std::max(overlap.lastChannel, last);
        }
        if (!overlap.otherRows.isEmpty())
            u.findings << overlap;
        if (end(row) > limit) {
            row.pastCount = true;
            // Only the channels past the limit are named: count 10, Position 8 with 4 bytes gives
            // 11 to 12; a row starting past the limit names all its channels.
            u.findings << ChannelFinding{ChannelFindingKind::PastCount, i, {}, std::max(row.position, limit) + 1,
                                         end(row)};
        }
    }
    return u;
}

QList<int> ChannelUsage::rowsOnChannel(int channel) const
{
    QList<int> on;
    for (int i = 0; i < rows.size(); ++i) {
        const ChannelRow &r = rows.at(i);
        // A row covers channels position+1 through position+bytes.
        if (r.hasPosition() && channel > r.position && channel <= r.position + r.bytes)
            on << i;
    }
    return on;
}

int ChannelUsage::indexOfRow(int row) const
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).row == row)
            return i;
    return -1;
}

QString ChannelUsage::detail(const ChannelFinding &f, const LangTable &lang) const
{
    switch (f.kind) {
    case ChannelFindingKind::Overlap: {
        QStringList others;
        for (const int r : f.otherRows)
            others << QString::number(r);
        const QString who = lang.text(others.size() == 1 ? Msg_Channel_Other_Row : Msg_Channel_Other_Rows)
                                .arg(others.join(QStringLiteral(", ")));
        return lang.text(Msg_Channel_Overlap).arg(channelRange(f.firstChannel, f.lastChannel, lang), who);
    }
    case ChannelFindingKind::PastCount:
        return lang.text(Msg_Channel_Past_Count).arg(channelCount).arg(channelRange(f.firstChannel, f.lastChannel, lang));
    case ChannelFindingKind::NoPosition:
        return lang.text(Msg_Channel_No_Position).arg(rows.at(f.rowIndex).positionText);
    }
    return {};
}

QString ChannelUsage::message(const ChannelFinding &f, const LangTable &lang) const
{
    const ChannelRow &row = rows.at(f.rowIndex);
    // The first argument is one string-table entry for the read table and another for the write
    // table; the second is the grid row.
    QString text = lang.text(Msg_Channel_Where)
                       .arg(lang.text(section == AccessSection::Read ? 606 : 607))
                       .arg(row.row);
    if (!row.mnemonic.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(row.mnemonic);
    return text + QStringLiteral(": ") + detail(f, lang);
}

} // namespace rv318
