#pragma once
// The read table (ACG1, 20 real columns) and the write table (ACG2, 24 real columns) of the
// BACnet access window as texts: 512 data rows each, hidden columns included, and how they are
// filled from and written to BACnet_Master_Access.xml through AccessFile.
//
// For the window: build the views over AccessTables::grid(section); columns are real indexes
// (the constants below); hidden columns are flagged in the TextGrid (isHidden) and the editor
// of each column is in TextGrid::editor and accessColumns(). Insert and Delete: insertAccessRow
// and deleteAccessRow (below). The OK sequence the core expects:
//   1. findAccessGap(tables, type): when any(), ask the user (rows from gap.firstEmptyRow, count
//      gap.rowsDropped); closeAccessGap(...) on "close the gap", else back to the table;
//   2. Controllo_dati(tables, type) (AccessChecks.h): on failure show its message(), stop;
//   3. saveAccessTables(path, tables, type).
// The check and the save stop at the same row (the first row whose key is empty), so what is
// checked is exactly what is written and then compiled.

#include "bacnet/AccessFile.h"
#include "common/TextGrid.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rv318 {

class LangTable;

inline constexpr int Access_Data_Rows = 512;

// Read table ACG1, real column indexes.
namespace ReadCol {
enum : int {
    N = 0,
    Enable = 1,
    IP_Address = 2,     // "Slave ID" under master type 1; hidden for other types but 0 and 1
    Object_Type = 3,
    Instance = 4,
    Property = 5,       // hidden
    NByte = 6,          // hidden
    En_Dest = 7,
    D_Net = 8,
    D_Len = 9,
    D_Add = 10,
    Poll_Time = 11,
    Max_Err = 12,
    Position = 13,
    Start_Bit = 14,     // hidden
    Swap = 15,          // hidden, not stored
    Convertion = 16,    // hidden, not stored
    Float_To_Int = 17,  // hidden, not stored
    Molt_Factor = 18,   // hidden, not stored
    Mnemonic = 19,
    Count = 20
};
}

// Write table ACG2, real column indexes.
namespace WriteCol {
enum : int {
    N = 0,
    Enable = 1,
    IP_Address = 2,     // as in the read table
    Object_Type = 3,
    Data_Type = 4,
    Instance = 5,
    Property = 6,       // hidden
    Priority = 7,
    NByte = 8,          // hidden
    En_Dest = 9,
    D_Net = 10,
    D_Len = 11,
    D_Add = 12,
    Change = 13,
    Timer = 14,
    Poll_Time = 15,
    Max_Err = 16,
    Position = 17,
    Start_Bit = 18,     // hidden
    Swap = 19,          // hidden, not stored
    Convertion = 20,    // hidden, not stored
    Int_To_Float = 21,  // hidden, not stored
    Molt_Factor = 22,   // hidden, not stored
    Mnemonic = 23,
    Count = 24
};
}

// One column of a table as the form defines it.
struct AccessColumn {
    int col;                // real index
    const char *header;     // the form's header text
    int headerEntry;        // Lang_Table entry of the header
    CellEditor editor;
    bool shown;             // false: hidden in every master type
    const char *attribute;  // attribute of the file's row element; nullptr: not stored
};
const QList<AccessColumn> &accessColumns(AccessSection section);
// Real column of an attribute of the section, or -1.
int accessColumnOf(AccessSection section, const QString &attribute);

// The key column of a row: the address column for master types 0 and 1, Object Type for any
// other type (the same index in both tables). A row is in use when its key, trimmed, is not
// empty.
int accessKeyColumn(int masterType);
bool accessRowInUse(const TextGrid &grid, int row, int masterType);

// Items of a pick list or combo column: D Len "1","2","6","M1".."M8"; Start Bit "0".."7";
// the Convertion list; Position "0" .. channelCount-1 (none when the count is 0 or less);
// Object Type the short lists of the vocabulary; Data Type the 13 names; Property all 10
// (read) or "Present Value (85)" (write). Empty for any other column.
QStringList accessPickList(AccessSection section, int col, int channelCount);

// Header text of a column: its entry, 610 / 622 "Slave ID" for column 2 under master type 1,
// and for Position 692 / 693 "Channels" when `positionAsChannels` (the window shows those
// until a language change sets 617 / 633 again).
QString accessHeaderText(const LangTable &lang, AccessSection section, int col, int masterType,
                         bool positionAsChannels);

class AccessTables {
public:
    // Both grids, 513 rows each, editors and hidden columns set, reset as FormShow resets them.
    AccessTables();

    TextGrid &grid(AccessSection s) { return s == AccessSection::Read ? ACG1 : ACG2; }
    const TextGrid &grid(AccessSection s) const { return s == AccessSection::Read ? ACG1 : ACG2; }

    // Every data row of both grids: column 0 its number, column 1 "Y", all others empty.
    void reset();
    // Shows column 2 for master types 0 and 1, hides it for any other type.
    void setMasterType(int masterType);

    TextGrid ACG1; // read
    TextGrid ACG2; // write
};

// A data row reset: column 1 "Y", every other column from 2 empty.
void resetAccessRow(TextGrid &grid, int row);

// The window's Insert and Delete: Grid_Insert_Row / Grid_Delete_Row, then the emptied row
// (the inserted one, or the last one after a delete) is reset as FormShow resets rows, Enable
// "Y". A bare empty row would hold Enable "": Controllo_dati passes over such a row (only "Y"
// is checked) while the compiler keeps it (only "N" is skipped), so whatever the user typed
// into it would reach the device unchecked.
void insertAccessRow(TextGrid &grid, int row);
void deleteAccessRow(TextGrid &grid, int row);

// How many rows of each section of a file did not fit the 512 rows of the tables.
struct AccessFill {
    int readNotLoaded = 0;
    int writeNotLoaded = 0;
    int notLoaded(AccessSection s) const { return s == AccessSection::Read ? readNotLoaded : writeNotLoaded; }
};

// Resets the tables, then puts row k of each section of `file` into grid row k+1, attribute
// by attribute into its column, unchanged (no trimming). Rows past 512 are counted, not loaded.
AccessFill fillAccessTables(const AccessFile &file, AccessTables &tables);

struct AccessTablesLoad {
    XmlLoad load;   // Ok; Missing (tables reset, not an error); Malformed/Unreadable (tables
                    // reset: report load.describe(path) and never save over the file)
    AccessFill fill;
};
AccessTablesLoad loadAccessTables(const QString &path, AccessTables &tables);

// The rows the file will hold: grid rows 1, 2, ... up to the first row whose key is empty,
// every stored column's text as the cell holds it (Property, NumByte and StartBit get their
// fixed texts). At most 512 rows per section.
AccessFile accessFileFromTables(const AccessTables &tables, int masterType);
// Writes accessFileFromTables atomically. Runs no check: Controllo_dati comes first.
bool saveAccessTables(const QString &path, const AccessTables &tables, int masterType,
                      QString *error = nullptr);

// Rows in use that the save would drop because an earlier row's key is empty.
struct AccessGap {
    int firstEmptyRow = 0;  // the first row whose key is empty (where save and check stop); 0: full table
    int rowsDropped = 0;    // rows in use after it
    bool any() const { return rowsDropped > 0; }
};
AccessGap findAccessGap(const TextGrid &grid, int masterType);

// Moves every row in use up, in order, over the rows whose key is empty, and resets the rows
// left at the end. A keyless row holds nothing the file could keep and is dropped, whatever its
// other cells hold. Returns the number of rows in use.
int closeAccessGap(TextGrid &grid, int masterType);

} // namespace rv318
