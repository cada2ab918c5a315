/*
 * Lays out the columns of the read and write access grids and moves rows between those grids and
 * AccessFile. Each column entry ties a real grid index to its header, language entry, editor,
 * visibility and file attribute. attributeColumns maps the file's attribute order onto grid
 * columns, so fillGrid and rowsFromGrid can walk a row by attribute index. Loading resets both
 * grids and fills them from grid row 1. Saving walks grid rows from 1 and stops at the first row
 * whose key, trimmed, is empty, keeping at most 512 rows. The gap functions find and remove such
 * keyless rows so that later rows are not dropped.
 */
#include "AccessTables.h"

#include "bacnet/Vocabulary.h"
#include "common/LangTable.h"
#include "common/TextRules.h"

namespace rv318 {

namespace {

using E = CellEditor;

// Built once on first use. Each entry sits at the list position equal to its col, and
// accessHeaderText relies on this when it indexes the list by column.
const QList<AccessColumn> &readColumns()
{
    // Entries whose attribute is nullptr (N, Swap, Convertion, Float_To_Int, Molt_Factor) are
    // neither loaded nor saved, so their cells live only in the grid.
    static const QList<AccessColumn> columns{
        {ReadCol::N, "N", 608, E::RowNumber, true, nullptr},
        {ReadCol::Enable, "Enable", 690, E::CheckBox, true, "Enable"},
        {ReadCol::IP_Address, "IP Address", 609, E::Text, true, "IP_Address_Slave_ID"},
        {ReadCol::Object_Type, "Object Type", 611, E::FreeCombo, true, "Object_Type"},
        {ReadCol::Instance, "Instance", 612, E::Text, true, "Instance"},
        {ReadCol::Property, "Property", 613, E::FreeCombo, false, "Property"},
        {ReadCol::NByte, "NByte", 614, E::Text, false, "NumByte"},
        {ReadCol::En_Dest, "En Dest", 662, E::CheckBox, true, "Enable_Destination"},
        {ReadCol::D_Net, "D Net", 663, E::Text, true, "Destination_Network"},
        {ReadCol::D_Len, "D Len", 664, E::PickList, true, "Destination_Length"},
        {ReadCol::D_Add, "D Add", 665, E::Text, true, "Destination_Address"},
        {ReadCol::Poll_Time, "Poll Time", 615, E::Text, true, "PollTime"},
        {ReadCol::Max_Err, "Max Err", 616, E::Text, true, "MaxError"},
        {ReadCol::Position, "Position", 617, E::PickList, true, "Position"},
        {ReadCol::Start_Bit, "Start Bit", 618, E::PickList, false, "StartBit"},
        {ReadCol::Swap, "Swap", 660, E::CheckBox, false, nullptr},
        {ReadCol::Convertion, "Convertion", 680, E::PickList, false, nullptr},
        {ReadCol::Float_To_Int, "Float To Int", 694, E::CheckBox, false, nullptr},
        {ReadCol::Molt_Factor, "Molt. Factor", 695, E::Text, false, nullptr},
        {ReadCol::Mnemonic, "Mnemonic", 619, E::Text, true, "Mnemonic"},
    };
    return columns;
}

// Same layout rules as the read table: list position equals col, and nullptr attributes are never
// stored.
const QList<AccessColumn> &writeColumns()
{
    static const QList<AccessColumn> columns{
        {WriteCol::N, "N", 620, E::RowNumber, true, nullptr},
        {WriteCol::Enable, "Enable", 691, E::CheckBox, true, "Enable"},
        {WriteCol::IP_Address, "IP Address", 621, E::Text, true, "IP_Address_Slave_ID"},
        {WriteCol::Object_Type, "Object Type", 623, E::FreeCombo, true, "Object_Type"},
        {WriteCol::Data_Type, "Data Type", 624, E::PickList, true, "Data_Type"},
        {WriteCol::Instance, "Instance", 625, E::Text, true, "Instance"},
        {WriteCol::Property, "Property", 626, E::FreeCombo, false, "Property"},
        {WriteCol::Priority, "Priority", 627, E::Text, true, "Priority"},
        {WriteCol::NByte, "NByte", 628, E::Text, false, "NumByte"},
        {WriteCol::En_Dest, "En Dest", 666, E::CheckBox, true, "Enable_Destination"},
        {WriteCol::D_Net, "D Net", 667, E::Text, true, "Destination_Network"},
        {WriteCol::D_Len, "D Len", 668, E::PickList, true, "Destination_Length"},
        {WriteCol::D_Add, "D Add", 669, E::Text, true, "Destination_Address"},
        {WriteCol::Change, "Change", 629, E::CheckBox, true, "OnChange"},
        {WriteCol::Timer, "Timer", 630, E::CheckBox, true, "OnTimer"},
        {WriteCol::Poll_Time, "Poll Time", 631, E::Text, true, "PollTime"},
        {WriteCol::Max_Err, "Max Err", 632, E::Text, true, "MaxError"},
        {WriteCol::Position, "Position", 633, E::PickList, true, "Position"},
        {WriteCol::Start_Bit, "Start Bit", 634, E::PickList, false, "StartBit"},
        {WriteCol::Swap, "Swap", 661, E::CheckBox, false, nullptr},
        {WriteCol::Convertion, "Convertion", 681, E::PickList, false, nullptr},
        {WriteCol::Int_To_Float, "Int To Float", 696, E::CheckBox, false, nullptr},
        {WriteCol::Molt_Factor, "Molt. Factor", 697, E::Text, false, nullptr},
        {WriteCol::Mnemonic, "Mnemonic", 635, E::Text, true, "Mnemonic"},
    };
    return columns;
}

// For each attribute of the section (file order), its real column.
const QList<int> &attributeColumns(AccessSection section)
{
    // An attribute that no column names would map to -1 here, because that is what accessColumnOf
    // returns when nothing matches.
    auto build = [](AccessSection s) {
        QList<int> cols;
        for (const QString &a : accessAttributes(s))
            cols << accessColumnOf(s, a);
        return cols;
    };
    // Each list is built once, on the first call for either section, and then shared.
    static const QList<int> read = build(AccessSection::Read);
    static const QList<int> write = build(AccessSection::Write);
    return section == AccessSection::Read ? read : write;
}

void setUpGrid(TextGrid &grid, AccessSection section)
{
    // Applies each column's editor and hides every column whose entry is not marked shown.
    for (const AccessColumn &c : accessColumns(section)) {
        grid.setEditor(c.col, c.editor);
        grid.setHidden(c.col, !c.shown);
    }
}

void fillGrid(const QList<AccessRow> &rows, AccessSection section, TextGrid &grid)
{
    const QList<int> &cols = attributeColumns(section);
    // Rows past 512 are skipped here; fillAccessTables counts them separately.
    const qsizetype n = std::min<qsizetype>(rows.size(), Access_Data_Rows);
    for (qsizetype k = 0; k < n; ++k) {
        const AccessRow &row = rows.at(k);
        for (qsizetype a = 0; a < cols.size(); ++a)
            grid.setCell(int(k) + 1, cols.at(a), row.cells.value(a));
    }
}

QList<AccessRow> rowsFromGrid(const TextGrid &grid, AccessSection section, int masterType)
{
    const QList<int> &cols = attributeColumns(section);
    const QStringList &attrs = accessAttributes(section);
    // A blank row with the three fixed attributes set. Its cells at those attribute indexes are
    // what the file gets, whatever the grid holds.
    const AccessRow fixedRow = [&] {
        AccessRow r = AccessRow::blank(section);
        r.setValue(section, QStringLiteral("Property"), QStringLiteral("Present Value (85)"));
        r.setValue(section, QStringLiteral("NumByte"), QStringLiteral("4"));
        r.setValue(section, QStringLiteral("StartBit"), QStringLiteral("0"));
        return r;
    }();
    QList<AccessRow> rows;
    // The size limit and the 513-row grid both end the walk after row 512.
    for (int r = 1; r < grid.rowCount() && rows.size() < Access_Data_Rows; ++r) {
        // break, not continue: rows in use after the first keyless row are left out. findAccessGap
        // reports them before the save.
        if (!accessRowInUse(grid, r, masterType))
            break;
        AccessRow row;
        row.cells.reserve(attrs.size());
        for (qsizetype a = 0; a < attrs.size(); ++a) {
            const QString &fixed = fixedRow.cells.at(a);
            const bool isFixed = attrs.at(a) == u"Property" || attrs.at(a) == u"NumByte" ||
                                 attrs.at(a) == u"StartBit";
            // Every other stored cell is copied exactly as the grid holds it, untrimmed.
            row.cells << (isFixed ? fixed : grid.cell(r, cols.at(a)));
        }
        rows << row;
    }
    return rows;
}

} // namespace

const QList<AccessColumn> &accessColumns(AccessSection section)
{
    return section == AccessSection::Read ? readColumns() : writeColumns();
}

int accessColumnOf(AccessSection section, const QString &attribute)
{
    // Linear search. Columns without an attribute are passed over, so a name is only found in a
    // stored column.
    for (const AccessColumn &c : accessColumns(section))
        if (c.attribute && attribute == QLatin1String(c.attribute))
            return c.col;
    return -1;
}

int accessKeyColumn(int masterType)
{
    // These asserts make the returned ReadCol index valid for the write grid too. For example,
    // master type 1 gives column 2 and master type 2 gives column 3.
    static_assert(int(ReadCol::IP_Address) == int(WriteCol::IP_Address));
    static_assert(int(ReadCol::Object_Type) == int(WriteCol::Object_Type));
    return masterType == 0 || masterType == 1 ? ReadCol::IP_Address : ReadCol::Object_Type;
}

bool accessRowInUse(const TextGrid &grid, int row, int masterType)
{
    // A key of only blanks counts as empty, so such a row is not in use.
    return !TrimView(grid.cell(row, accessKeyColumn(masterType))).isEmpty();
}

QStringList accessPickList(AccessSection section, int col, int channelCount)
{
    const bool read = section == AccessSection::Read;
    if (col == (read ? int(ReadCol::D_Len) : int(WriteCol::D_Len))) {
        // The D Len list has 11 items: "1", "2", "6", then "M1" to "M8".
        QStringList items{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("6")};
        for (int n = 1; n <= 8; ++n)
            items << QStringLiteral("M%1").arg(n);
        return items;
    }
    if (col == (read ? int(ReadCol::Start_Bit) : int(WriteCol::Start_Bit))) {
        QStringList items;
        for (int n = 0; n <= 7; ++n)
            items << QString::number(n);
        return items;
    }
    if (col == (read ? int(ReadCol::Position) : int(WriteCol::Position))) {
        QStringList items;
        // A negative channelCount reserves nothing and adds no items. A count of 4 gives "0" to
        // "3".
        items.reserve(std::max(channelCount, 0));
        for (int n = 0; n < channelCount; ++n)
            items << QString::number(n);
        return items;
    }
    if (col == (read ? int(ReadCol::Convertion) : int(WriteCol::Convertion))) {
        if (read)
            return {QStringLiteral("None"), QStringLiteral("Float to Int"), QStringLiteral("(Float to Int) * 10"),
                    QStringLiteral("(Float to Int) * 100")};
        return {QStringLiteral("None"), QStringLiteral("Int to Float"), QStringLiteral("(Int to Float) / 10"),
                QStringLiteral("(Int to Float) / 100")};
    }
    if (col == (read ? int(ReadCol::Object_Type) : int(WriteCol::Object_Type)))
        return read ? readObjectTypeChoices() : writeObjectTypeChoices();
    if (!read && col == WriteCol::Data_Type)
        return dataTypeNames();
    if (col == (read ? int(ReadCol::Property) : int(WriteCol::Property)))
        return read ? propertyNames() : QStringList{propertyNames().first()};
    return {};
}

QString accessHeaderText(const LangTable &lang, AccessSection section, int col, int masterType,
                         bool positionAsChannels)
{
    const bool read = section == AccessSection::Read;
    // ReadCol::IP_Address equals WriteCol::IP_Address, so this one test covers both tables.
    if (col == ReadCol::IP_Address && masterType == 1)
        return lang.text(read ? 610 : 622);
    if (positionAsChannels && col == (read ? int(ReadCol::Position) : int(WriteCol::Position)))
        return lang.text(read ? 692 : 693);
    const QList<AccessColumn> &cols = accessColumns(section);
    // The column index is used as a list position. Out-of-range columns give an empty header.
    return col >= 0 && col < cols.size() ? lang.text(cols.at(col).headerEntry) : QString();
}

// Each grid has 513 rows: row 0 for headers and rows 1 to 512 for data.
AccessTables::AccessTables()
    : ACG1(Access_Data_Rows + 1, ReadCol::Count),
      ACG2(Access_Data_Rows + 1, WriteCol::Count)
{
    setUpGrid(ACG1, AccessSection::Read);
    setUpGrid(ACG2, AccessSection::Write);
    for (const AccessSection s : {AccessSection::Read, AccessSection::Write})
        for (const AccessColumn &c : accessColumns(s))
            grid(s).setCell(0, c.col, QString::fromLatin1(c.header));
    reset();
}

void resetAccessRow(TextGrid &grid, int row)
{
    // Row 0 and out-of-range rows are left alone, so headers are never cleared.
    if (row < 1 || row >= grid.rowCount())
        return;
    grid.clearRow(row);
    // ReadCol::Enable is 1 in both tables, so this works on either grid.
    grid.setCell(row, ReadCol::Enable, QStringLiteral("Y"));
}

void insertAccessRow(TextGrid &grid, int row)
{
    if (row < 1 || row >= grid.rowCount())
        return;
    Grid_Insert_Row(row, grid);
    // The inserted row is reset so it holds Enable "Y" and nothing else.
    resetAccessRow(grid, row);
}

void deleteAccessRow(TextGrid &grid, int row)
{
    if (row < 1 || row >= grid.rowCount())
        return;
    Grid_Delete_Row(row, grid);
    // After the delete, the last row is the emptied one, so it is reset instead.
    resetAccessRow(grid, grid.rowCount() - 1);
}

void AccessTables::reset()
{
    for (TextGrid *g : {&ACG1, &ACG2}) {
        g->numberRows();
        // Every data row ends with Enable "Y" and every other cell from column 2 empty.
        for (int r = 1; r < g->rowCount(); ++r)
            resetAccessRow(*g, r);
    }
}

void AccessTables::setMasterType(int masterType)
{
    // Only column 2 changes. Every other column keeps the visibility setUpGrid gave it.
    const bool shown = masterType == 0 || masterType == 1;
    ACG1.setHidden(ReadCol::IP_Address, !shown);
    ACG2.setHidden(WriteCol::IP_Address, !shown);
}

AccessFill fillAccessTables(const AccessFile &file, AccessTables &tables)
{
    // The reset runs first, so grid rows the file does not reach keep their reset contents.
    tables.reset();
    fillGrid(file.readRows, AccessSection::Read, tables.ACG1);
    fillGrid(file.writeRows, AccessSection::Write, tables.ACG2);
    AccessFill fill;
    // A section of 600 rows gives 88 not loaded. Sections of 512 or fewer give 0.
    fill.readNotLoaded = int(std::max<qsizetype>(file.readRows.size() - Access_Data_Rows, 0));
    fill.writeNotLoaded = int(std::max<qsizetype>(file.writeRows.size() - Access_Data_Rows, 0));
    return fill;
}

AccessTablesLoad loadAccessTables(const QString &path, AccessTables &tables)
{
    AccessTablesLoad r;
    AccessFile file;
    r.load = file.load(path);
    // On any status other than ok, the tables are reset and fill stays at zero counts.
    if (!r.load.ok()) {
        tables.reset();
        return r;
    }
    r.fill = fillAccessTables(file, tables);
    return r;
}

AccessFile accessFileFromTables(const AccessTables &tables, int masterType)
{
    AccessFile file;
    file.readRows = rowsFromGrid(tables.ACG1, AccessSection::Read, masterType);
    file.writeRows = rowsFromGrid(tables.ACG2, AccessSection::Write, masterType);
    return file;
}

bool saveAccessTables(const QString &path, const AccessTables &tables, int masterType, QString *error)
{
    // Runs no checks. Controllo_dati must come before this call.
    return accessFileFromTables(tables, masterType).save(path, error);
}

AccessGap findAccessGap(const TextGrid &grid, int masterType)
{
    AccessGap gap;
    for (int r = 1; r < grid.rowCount(); ++r) {
        // Only rows in use that follow the first keyless row are counted. Trailing keyless rows
        // leave rowsDropped at 0.
        if (accessRowInUse(grid, r, masterType)) {
            if (gap.firstEmptyRow)
                ++gap.rowsDropped;
        } else if (!gap.firstEmptyRow) {
            // Example: rows 1 and 2 in use, row 3 keyless, rows 4 and 5 in use give firstEmptyRow
            // 3 and rowsDropped 2.
            gap.firstEmptyRow = r;
        }
    }
    return gap;
}

int closeAccessGap(TextGrid &grid, int masterType)
{
    // to never passes r, so a copy never overwrites a row that has not been read yet. When r
    // equals to, a row is copied onto itself.
    int to = 1;
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (!accessRowInUse(grid, r, masterType))
            continue;
        grid.copyRow(r, to);
        ++to;
    }
    // Example: rows 1 and 3 in use. Row 3 is copied to row 2, rows 3 to 512 are reset, and the
    // function returns 2.
    for (int r = to; r < grid.rowCount(); ++r)
        resetAccessRow(grid, r);
    return to - 1;
}

} // namespace rv318
