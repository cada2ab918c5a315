#pragma once
// EDE files (Engineering Data Exchange): the semicolon-separated list of a BACnet slave's
// objects that its maker hands over. Load_EDE_File reads one into TBACnet_Var objects, keeping
// only the object types the gateway can read or write.
//
// Where the objects begin: when line 7, trimmed, is "#" followed (after blanks) by "mandatory",
// they begin at line 9 (the line after it holds the column titles). Otherwise the last line of
// that form anywhere in the file decides: the objects begin two lines after it. Without such a
// line, or in a file of fewer than seven lines, there are none.
//
// Text: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE. Without one, a file that is
// valid UTF-8 is read as UTF-8 and any other as Windows-1252. Bytes that are not valid in a
// file marked as UTF-8 or UTF-16 become U+FFFD in their own column only. Lines end with CR LF,
// LF or CR.

#include "common/SafeFile.h"

#include <QList>
#include <QString>
#include <QByteArray>
#include <cstdint>

namespace rv318 {

// EDE files of the largest controllers stay far below this (a 100,000-object file is ~12 MB).
// Offsets into a file's text are 32-bit.
inline constexpr qint64 Max_EDE_File_Size = 64 * 1024 * 1024;

inline constexpr int EDE_Column_Count = 16;

// One object of an EDE file: the texts of its 16 columns (trimmed), the numbers and flags read
// from them, and what the user chose to do with it.
struct TBACnet_Var {
    // Column k, 1..16, as read: column 1 keyname ... column 16 vendor_specific_address.
    QString column(int k) const;

    QString keyname() const { return column(1); }
    QString object_name() const { return column(3); }
    QString description() const { return column(6); }
    QString present_value_default() const { return column(7); }
    QString min_present_value() const { return column(8); }
    QString max_present_value() const { return column(9); }
    QString hi_limit() const { return column(12); }
    QString low_limit() const { return column(13); }
    QString stete_text_reference() const { return column(14); }
    QString unit_code() const { return column(15); }
    QString vendor_specific_address() const { return column(16); }

    int device_obj_instance = -1; // column 2; -1 when not a number
    int object_type = -1;         // column 4, the BACnet object-type code
    int object_instance = -1;     // column 5; -1 when not a number
    bool commandable = false;     // column 10 "Y" in either case; empty: by object type
    bool support_COV = false;     // column 11 "Y" in either case

    // The user's choice; a loaded object starts imported, read, written when commandable.
    bool import = true;
    bool read = true;
    bool write = false;
    bool Swap_Read = false;
    bool Swap_Write = false;

    // Where the texts are: the objects of one file share one buffer that holds each kept line,
    // trimmed, as the file holds it (UTF-8, or Windows-1252 when `cp1252`); a column is split
    // off and decoded when it is asked for. This object's line is bytes[begin, end).
    QByteArray bytes;
    uint32_t begin = 0;
    uint32_t end = 0;
    bool cp1252 = false;
};

// commandable for an empty column 10: the object types whose Present Value is commandable.
bool Is_Commandable_Type(int object_type);

enum class EdeEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Cp1252 };
const char *edeEncodingName(EdeEncoding encoding);

struct EdeLoad {
    FileRead file;                  // Ok, or why the file could not be read (then nothing else is set)
    EdeEncoding encoding = EdeEncoding::Utf8;
    int lineCount = 0;
    int dataStart = -1;             // index (from 0) of the first object line; -1 when there is none
    int droppedLines = 0;           // object lines of another or a non-numeric type
    QList<TBACnet_Var> List_EDE_Var;

    bool ok() const { return file.ok(); }
};

// Reads the EDE file at `path` through a bounded read of a regular file: a folder, a FIFO, a
// device or a file larger than Max_EDE_File_Size is refused with its reason.
EdeLoad Load_EDE_File(const QString &path);
// The same on bytes already read (the lines kept are moved to the front of `bytes`, which the
// objects then share: pass the file's buffer by moving it in).
EdeLoad parseEde(QByteArray bytes);

} // namespace rv318

Q_DECLARE_TYPEINFO(rv318::TBACnet_Var, Q_RELOCATABLE_TYPE);
