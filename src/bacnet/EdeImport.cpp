/*
 * Adds the objects chosen from a loaded EDE file to the read and write access tables and reports
 * what did not fit. appendEdeObjects runs appendTo once per table. Each run starts at the first
 * free row and at the first position past every row already in use. It fills one row per wanted
 * object and advances the position by that object's byte count. The free-row and next-position
 * helpers share edeRowTaken as their test of a used row. The not-added texts are built afterwards
 * from the counts each append returns.
 */
#include "EdeImport.h"

#include "bacnet/AccessTables.h"
#include "bacnet/ChannelUsage.h"
#include "bacnet/Vocabulary.h"
#include "common/AddressParsers.h"
#include "common/LangEntries.h"
#include "common/TextRules.h"

namespace rv318 {

namespace {

QString yesNo(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }

// Joined as name, " - ", description; with both columns empty the mnemonic is just " - ".
QString mnemonic(const TBACnet_Var &v)
{
    return v.object_name() + QStringLiteral(" - ") + v.description();
}

// Sets every column of read row r, so nothing from an earlier row survives. The row is enabled,
// reads the first property name, gets NByte from the object type, has no destination, polls at
// 1000, has no error limit and uses start bit 0. Swap follows the user's Swap_Read choice.
void fillReadRow(TextGrid &g, int r, const TBACnet_Var &v, const QString &address, qint64 position)
{
    g.setCell(r, ReadCol::Enable, QStringLiteral("Y"));
    g.setCell(r, ReadCol::IP_Address, address);
    g.setCell(r, ReadCol::Object_Type, Get_ObjType_EDE(v.object_type));
    g.setCell(r, ReadCol::Instance, QString::number(v.object_instance));
    g.setCell(r, ReadCol::Property, propertyNames().first());
    g.setCell(r, ReadCol::NByte, QString::number(Get_NumByte_EDE(v.object_type)));
    g.setCell(r, ReadCol::En_Dest, QStringLiteral("N"));
    g.setCell(r, ReadCol::D_Net, QString());
    g.setCell(r, ReadCol::D_Len, QString());
    g.setCell(r, ReadCol::D_Add, QString());
    g.setCell(r, ReadCol::Poll_Time, QStringLiteral("1000"));
    g.setCell(r, ReadCol::Max_Err, QStringLiteral("0"));
    g.setCell(r, ReadCol::Position, QString::number(position));
    g.setCell(r, ReadCol::Start_Bit, QStringLiteral("0"));
    g.setCell(r, ReadCol::Swap, yesNo(v.Swap_Read));
    g.setCell(r, ReadCol::Convertion, QString());
    g.setCell(r, ReadCol::Float_To_Int, QStringLiteral("N"));
    g.setCell(r, ReadCol::Molt_Factor, QString());
    g.setCell(r, ReadCol::Mnemonic, mnemonic(v));
}

// Same for the write table, which adds the object type's data type, priority 0, and Change and
// Timer both set to N; Swap follows Swap_Write.
void fillWriteRow(TextGrid &g, int r, const TBACnet_Var &v, const QString &address, qint64 position)
{
    g.setCell(r, WriteCol::Enable, QStringLiteral("Y"));
    g.setCell(r, WriteCol::IP_Address, address);
    g.setCell(r, WriteCol::Object_Type, Get_ObjType_EDE(v.object_type));
    g.setCell(r, WriteCol::Data_Type, Get_DataType_EDE(v.object_type));
    g.setCell(r, WriteCol::Instance, QString::number(v.object_instance));
    g.setCell(r, WriteCol::Property, propertyNames().first());
    g.setCell(r, WriteCol::Priority, QStringLiteral("0"));
    g.setCell(r, WriteCol::NByte, QString::number(Get_NumByte_EDE(v.object_type)));
    g.setCell(r, WriteCol::En_Dest, QStringLiteral("N"));
    g.setCell(r, WriteCol::D_Net, QString());
    g.setCell(r, WriteCol::D_Len, QString());
    g.setCell(r, WriteCol::D_Add, QString());
    g.setCell(r, WriteCol::Change, QStringLiteral("N"));
    g.setCell(r, WriteCol::Timer, QStringLiteral("N"));
    g.setCell(r, WriteCol::Poll_Time, QStringLiteral("1000"));
    g.setCell(r, WriteCol::Max_Err, QStringLiteral("0"));
    g.setCell(r, WriteCol::Position, QString::number(position));
    g.setCell(r, WriteCol::Start_Bit, QStringLiteral("0"));
    g.setCell(r, WriteCol::Swap, yesNo(v.Swap_Write));
    g.setCell(r, WriteCol::Convertion, QString());
    g.setCell(r, WriteCol::Int_To_Float, QStringLiteral("N"));
    g.setCell(r, WriteCol::Molt_Factor, QString());
    g.setCell(r, WriteCol::Mnemonic, mnemonic(v));
}

// Appends to one table the objects `wanted` picks.
template <typename Wanted>
EdeTableAppend appendTo(TextGrid &grid, AccessSection s, const QList<TBACnet_Var> &vars, const QString &address,
                        int masterType, Wanted wanted)
{
    EdeTableAppend result;
    // Positions continue after what the table already uses, and rows are taken only where free, so
    // existing rows are never overwritten.
    qint64 position = edeNextPosition(grid, s, masterType);
    int row = edeFreeRow(grid, masterType);
    for (qsizetype i = 0; i < vars.size(); ++i) {
        const TBACnet_Var &v = vars.at(i);
        if (!v.import || !wanted(v))
            continue;
        // With no row left, the object is counted but not placed; firstNotAdded keeps the 1-based
        // number of the first such object so the message can name it.
        if (row == 0) {
            if (result.notAdded++ == 0)
                result.firstNotAdded = int(i) + 1;
            continue;
        }
        if (s == AccessSection::Read)
            fillReadRow(grid, row, v, address, position);
        else
            fillWriteRow(grid, row, v, address, position);
        const int nbyte = Get_NumByte_EDE(v.object_type);
        result.rows << EdeAddedRow{int(i) + 1, row, position, nbyte};
        // The position advances by the object type's byte count: starting at 10, a 4-byte object
        // takes 10 and the next one starts at 14.
        position += nbyte;
        // The search resumes after the row just filled; past the grid's last row, row becomes 0
        // and every later wanted object is counted as not added.
        row = row + 1 < grid.rowCount() ? edeFreeRow(grid, masterType, row + 1) : 0;
    }
    return result;
}

} // namespace

// Returns a string-table entry for what is wrong with the address, or 0. For master type 0, a
// nonzero Parse_IP result gives the entry. For master type 1, the slave number must be 0 to 254,
// so a result below 0 is out of range. Other master types are not checked.
int edeAddressError(const QString &address, int masterType)
{
    if (masterType == 0) {
        uint8_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
        return Parse_IP(address, b1, b2, b3, b4) ? lang_entry::EDE_IP_Not_Correct : 0;
    }
    if (masterType == 1) {
        const int id = toIntOrMinusOne(address);
        return id >= 0 && id <= 254 ? 0 : lang_entry::EDE_Slave_ID_Range;
    }
    return 0;
}

bool edeRowTaken(const TextGrid &grid, int row, int masterType)
{
    // A row counts as taken when its IP address cell holds more than blanks or accessRowInUse says
    // so, so a row holding only an address is not reused.
    return !TrimView(grid.cell(row, ReadCol::IP_Address)).isEmpty() || accessRowInUse(grid, row, masterType);
}

// Searches from `from`, never below 1, up to the grid's last row; 0 means no free row, and it
// cannot be mistaken for a found row since the search starts at 1.
int edeFreeRow(const TextGrid &grid, int masterType, int from)
{
    for (int r = std::max(from, 1); r < grid.rowCount(); ++r)
        if (!edeRowTaken(grid, r, masterType))
            return r;
    return 0;
}

// Returns the position after every taken row's channels: rows at 0 with 4 bytes and at 10 with 2
// give 12. Gaps are not reused. Rows whose Position or NByte is not a number of 0 or more are
// ignored, and an empty table gives 0.
qint64 edeNextPosition(const TextGrid &grid, AccessSection section, int masterType)
{
    const bool read = section == AccessSection::Read;
    const int positionCol = read ? int(ReadCol::Position) : int(WriteCol::Position);
    const int nbyteCol = read ? int(ReadCol::NByte) : int(WriteCol::NByte);
    qint64 next = 0;
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (!edeRowTaken(grid, r, masterType))
            continue;
        const auto position = parseInt32(grid.cell(r, positionCol));
        const auto nbyte = parseInt32(grid.cell(r, nbyteCol));
        if (position && nbyte && *position >= 0 && *nbyte >= 0) {
            // The file keeps NByte as "4" whatever the type: a Large Analog Value read back from
            // it still takes its 8 channels, so the next row starts after those.
            const int bytes = std::max(*nbyte, channelsOfObjectType(grid.cell(r, ReadCol::Object_Type)));
            next = std::max(next, qint64(*position) + bytes);
        }
    }
    return next;
}

EdeAppend appendEdeObjects(const QList<TBACnet_Var> &vars, const QString &address, AccessTables &tables,
                           int masterType)
{
    EdeAppend r;
    // Each table is appended on its own, so an object wanted for both gets a row and a position in
    // each.
    r.read = appendTo(tables.ACG1, AccessSection::Read, vars, address, masterType,
                      [](const TBACnet_Var &v) { return v.read; });
    r.write = appendTo(tables.ACG2, AccessSection::Write, vars, address, masterType,
                       [](const TBACnet_Var &v) { return v.write; });
    return r;
}

QString edeNotAddedText(const EdeTableAppend &table, const QList<TBACnet_Var> &vars)
{
    // The text is empty when nothing was left out or when the first number does not index into
    // `vars`.
    if (table.notAdded == 0 || table.firstNotAdded < 1 || table.firstNotAdded > vars.size())
        return {};
    const TBACnet_Var &first = vars.at(table.firstNotAdded - 1);
    // The message is fixed English text rather than a string-table entry, and the table size it
    // names is Access_Data_Rows.
    return QStringLiteral("%1 not added, from object %2 (%3 %4) on: the table has no free row left (it holds %5 rows).")
        .arg(table.notAdded == 1 ? QStringLiteral("1 object was") : QStringLiteral("%1 objects were").arg(table.notAdded))
        .arg(table.firstNotAdded)
        .arg(first.object_name())
        .arg(first.object_instance)
        .arg(Access_Data_Rows);
}

QString edeNotAddedMessage(const EdeAppend &append, const QList<TBACnet_Var> &vars, const QString &readName,
                           const QString &writeName)
{
    QStringList parts;
    // Read comes first, then write; a table with nothing left out adds no line, so with both empty
    // the result is empty.
    for (const AccessSection s : {AccessSection::Read, AccessSection::Write}) {
        const QString text = edeNotAddedText(append.table(s), vars);
        if (!text.isEmpty())
            parts << (s == AccessSection::Read ? readName : writeName) + QStringLiteral(": ") + text;
    }
    return parts.join(u'\n');
}

} // namespace rv318
