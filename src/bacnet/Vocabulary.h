#pragma once
// The BACnet names the access tables use: object types, properties, data types, their codes
// and the rules that tie a data type to an object type. Names match trimmed, in any letter case.

#include <QString>
#include <QStringList>
#include <string_view>

namespace rv318 {

// Display names in the order of their internal index (Obj_Type 1..16).
const QStringList &objectTypeNames();
// The 10 property display names, "Present Value (85)" first.
const QStringList &propertyNames();
// The 13 data type display names in code order ("Null" = 0 … "Object ID" = 12).
const QStringList &dataTypeNames();

// Object-type lists the access window offers (read table, write table).
const QStringList &readObjectTypeChoices();
const QStringList &writeObjectTypeChoices();

// The Property_val that stands for "Present Value (85)" in the data type checks.
inline constexpr int Present_Value_Property_Val = 100;

// BACnet code of the object type; else the text as a signed decimal integer; else 0.
int Object_Type_Code(const QString &text);
// Property identifier; else the text as a decimal integer; else 0.
int Property_Code(const QString &text);
// Application tag of the data type; 0 ("Null") when no name matches.
int Data_Type_Code(const QString &text);
// The same three on a UTF-8 text, as a file holds it: compared as bytes when it is ASCII.
int Object_Type_Code(std::string_view utf8);
int Property_Code(std::string_view utf8);
int Data_Type_Code(std::string_view utf8);

// Obj_Type: 1..16 for a name (write table: not the four input-only types), 128..1023 for a
// proprietary number, -1 otherwise. `read_write` 0 is the read table.
int Check_Object_Type(const QString &text, int read_write);
// Negative when the data type does not fit Obj_Type; 1000 (no check) unless Property_val is 100.
int Check_Data_Type(const QString &text, int Obj_Type, int Property_val);
// The expected data type's display name, or empty.
QString Aspected_Data_Type_Value(int Obj_Type, int Property_val);

// From a BACnet object-type code (EDE import).
// True for the codes of the 16 object types above: the objects an EDE import keeps.
bool Is_EDE_Object_Type(int code);
QString Get_ObjType_EDE(int code);
QString Get_DataType_EDE(int code);
// The channels an imported row of the type takes; Variable_Length_Bytes for a bit string, whose
// length varies; 4 for a code outside the list.
int Get_NumByte_EDE(int code);
inline constexpr int Variable_Length_Bytes = 999;

} // namespace rv318
