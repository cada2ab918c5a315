#pragma once
// The checks the BACnet access window runs on OK before it saves: every enabled row of the
// read table, then of the write table, up to the first row whose key is empty (the row at
// which saving stops too). The first failure is handed back; the window shows message() in an
// error box with an OK button, selects (row, column) of section's grid and stays open.

#include "bacnet/AccessFile.h"

#include <QString>

namespace rv318 {

class AccessTables;
class LangTable;
class TextGrid;

struct AccessCheck {
    static constexpr int ReadPrefixEntry = 637;  // "Error in Read, row "
    static constexpr int WritePrefixEntry = 646; // "Error in Write, row "

    AccessSection section = AccessSection::Read;
    int row = 0;            // grid row, 1-based; 0 when every row passed
    int prefixEntry = -1;   // 637 or 646
    int detailEntry = -1;   // e.g. 639 "!! Slave ID must be between 0 and 254"
    int column = -1;        // real column of the failing cell
    QString detailTail;     // joined after the detail: the expected data type of message 658

    bool ok() const { return row == 0; }
    // prefix + row number + detail (+ tail), joined without separators, texts from `lang`.
    QString message(const LangTable &lang) const;
};

// Controllo_dati over both tables: the read table first, then the write table.
AccessCheck Controllo_dati(const AccessTables &tables, int masterType);
// One table: rows from 1 up to the first row whose key is empty; only rows whose Enable is
// exactly "Y" are checked.
AccessCheck Controllo_dati(const TextGrid &grid, AccessSection section, int masterType);

// A destination address of the M form: `values` (trimmed) split at ",", each item trimmed and
// 0..255 [682 / 683], no more than NumByte items [684 / 685], no fewer [688 / 689]. An empty
// `values` is too few bytes [688 / 689]. `row` goes into the result; the column is D Add.
AccessCheck Check_Dest_Add(const QString &values, int NumByte, bool InRead, int row);

} // namespace rv318
