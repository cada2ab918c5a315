#pragma once
// Appending the objects chosen in an EDE file to the access tables: one read row per object to
// read and one write row per object to write, in list order, with the defaults of an imported
// row and the DMX positions laid out one after the other from the end of what the table holds.
//
// Where the rows go: the free rows from the lowest one on. A row is taken when its address
// cell (column 2), trimmed, is not empty, or when it is in use under the master type (under
// types other than 0 and 1 the key is Object Type, so rows without an address are kept too).
// Taken rows are never written over, and nothing is written past row 512: objects that find no
// free row are counted and named, not added.
//
// Where the positions start: after the largest Position + NByte of the taken rows whose Position
// and NByte are both numbers of 0 or more (NByte, or the channels of the row's object type when
// those are more: the file keeps NByte as "4"); 0 when there is none. Each added row then advances
// its table's position by Get_NumByte_EDE of its object type. (Under master types 0 and 1 the
// taken rows are the rows with an address; counting rows kept by their Object Type too means a
// second import under another type never lays its values over the first one's.)

#include "bacnet/AccessFile.h"
#include "bacnet/EdeFile.h"

#include <QList>
#include <QString>

namespace rv318 {

class AccessTables;
class TextGrid;

// One row an import added.
struct EdeAddedRow {
    int object = 0;         // the object's place in the list, from 1 (its row in the import window)
    int row = 0;            // the table row it went to
    qint64 position = 0;    // its Position
    int nbyte = 0;          // its NByte
};

struct EdeTableAppend {
    QList<EdeAddedRow> rows;
    int notAdded = 0;       // objects for this table that found no free row
    int firstNotAdded = 0;  // the first of them (place in the list, from 1); 0 when all fitted
};

struct EdeAppend {
    EdeTableAppend read;
    EdeTableAppend write;

    const EdeTableAppend &table(AccessSection s) const { return s == AccessSection::Read ? read : write; }
    EdeTableAppend &table(AccessSection s) { return s == AccessSection::Read ? read : write; }
    bool allAdded() const { return read.notAdded == 0 && write.notAdded == 0; }
    int rowsAdded() const { return int(read.rows.size() + write.rows.size()); }
};

// The check of the slave address typed for an import, by master type: 0 when it passes, else the
// Lang_Table entry of the error: type 0, Parse_IP of the text as typed [716]; type 1, a decimal
// number 0..254 [717]; any other type, no check.
int edeAddressError(const QString &address, int masterType);

// True when row `row` may not be written over by an import.
bool edeRowTaken(const TextGrid &grid, int row, int masterType);
// The lowest free row from `from` on, or 0 when every row from there is taken.
int edeFreeRow(const TextGrid &grid, int masterType, int from = 1);
// The Position of the next imported row of the table (see above).
qint64 edeNextPosition(const TextGrid &grid, AccessSection section, int masterType);

// Appends every object with import and read to the read table and every object with import and
// write to the write table. `address` goes into the address cell of every added row.
EdeAppend appendEdeObjects(const QList<TBACnet_Var> &vars, const QString &address, AccessTables &tables,
                           int masterType);

// For one table: "N objects were not added, from object K (name instance) on: ..."; empty when
// every object fitted.
QString edeNotAddedText(const EdeTableAppend &table, const QList<TBACnet_Var> &vars);
// The user's word for objects that did not fit, or an empty text when all did: per table, how
// many objects were not added and from which one (its place in the list and its name).
QString edeNotAddedMessage(const EdeAppend &append, const QList<TBACnet_Var> &vars, const QString &readName,
                           const QString &writeName);

} // namespace rv318
