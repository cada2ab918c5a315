/*
 * Holds three fixed lists (BACnet object types, properties and data types) and converts between
 * their display names, their codes and the Obj_Type index used by the access tables. Every name
 * lookup trims the text and ignores ASCII letter case. QString input goes through MatchKey and
 * keyMatches. UTF-8 input that is pure ASCII is compared byte by byte against name lengths
 * computed at compile time; any other UTF-8 input falls back to the QString path.
 * Check_Object_Type yields an Obj_Type, which Check_Data_Type and Aspected_Data_Type_Value then
 * use to find the expected data type, while the EDE helpers work from BACnet object-type codes.
 */
#include "Vocabulary.h"

#include "common/TextRules.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace rv318 {

namespace {

// One object type: its display name and its BACnet object-type code, which objectTypeByCode
// searches by.
struct ObjectType {
    const char *name;
    int code;
    bool writable;          // matched in the write table
    const char *expected;   // data type a written Present Value must have, or nullptr
    // The channels that an EDE-imported row of this type takes, returned by Get_NumByte_EDE.
    int importBytes;
};

// Index + 1 is Obj_Type.
constexpr std::array<ObjectType, 16> Object_Types{{
    {"Accumulator", 23, false, nullptr, 4},
    {"Multi-State Input", 13, false, nullptr, 4},
    {"Multi-State Output", 14, true, "Unsigned Int", 4},
    {"Analog Input", 0, false, nullptr, 4},
    {"Analog Output", 1, true, "Real", 4},
    {"Binary Input", 3, false, nullptr, 1},
    {"Binary Output", 4, true, "Enumerated", 1},
    {"Integer Value", 45, true, "Signed Int", 4},
    {"Large Analog Value", 46, true, "Double", 8},
    {"Positive Integer Value", 48, true, "Unsigned Int", 4},
    {"Multi-State Value", 19, true, "Unsigned Int", 4},
    {"Analog Value", 2, true, "Real", 4},
    {"Binary Value", 5, true, "Enumerated", 1},
    {"Life Safety Point", 21, true, nullptr, 2},
    {"Life Safety Zone", 22, true, nullptr, 2},
    {"BitString Value", 39, true, "Bit String", Variable_Length_Bytes},
}};

struct Property {
    const char *name;
    int code;
};

// Property_Code matches the whole display name, "(85)" included: "85" gives 85 through the number
// fallback, while a bare "Present Value" matches nothing and gives 0.
constexpr std::array<Property, 10> Properties{{
    {"Present Value (85)", 85},
    {"Object Identifier (75)", 75},
    {"Units (117)", 117},
    {"Scale (187)", 187},
    {"PreScale (185)", 185},
    {"Polarity (84)", 84},
    {"Event State (36)", 36},
    {"Status Flags (111)", 111},
    {"Object Type (79)", 79},
    {"Number of States (74)", 74},
}};

// Each name's index is its code: Data_Type_Code("Real") is 4.
constexpr std::array<const char *, 13> Data_Types{{
    "Null", "Boolean", "Unsigned Int", "Signed Int", "Real", "Double", "Octet String",
    "Character String", "Bit String", "Enumerated", "Date", "Time", "Object ID",
}};

// Only a to z change; every other character, non-ASCII ones included, passes through unchanged,
// which is why MatchKey upper-cases non-ASCII text itself.
char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// A trimmed key of `size` code units against a list name, ignoring ASCII letter case; `upper`
// says the key is upper-cased already.
template <typename Unit> bool keyMatches(const Unit *key, qsizetype size, bool upper, const char *name)
{
    // For example, the key "binary value" (12 units) against "Binary Value": all 12 units agree
    // once upper-cased, and i ends at 12, which equals size, so it matches; "Binary Values" fails
    // the final test because 12 is not 13.
    qsizetype i = 0;
    for (; name[i]; ++i) {
        // A key shorter than the name fails here, before anything past its end is read.
        if (i >= size)
            return false;
        const char16_t k = char16_t(key[i]);
        // Name bytes go through uint8_t so that none turns negative; when `upper` is set, the key
        // is used as given.
        if ((upper ? k : asciiUpper(k)) != asciiUpper(char16_t(uint8_t(name[i]))))
            return false;
    }
    return i == size;
}

// The lengths of a list's names, for a first test that rejects most names at once.
template <typename T, size_t N, typename Name>
constexpr std::array<qsizetype, N> nameLengths(const std::array<T, N> &list, Name name)
{
    // Runs at compile time, since char_traits::length is constexpr, so the three length arrays
    // below cost nothing at run time.
    std::array<qsizetype, N> lengths{};
    for (size_t i = 0; i < N; ++i)
        lengths[i] = qsizetype(std::char_traits<char>::length(name(list[i])));
    return lengths;
}
constexpr auto objectTypeName = [](const ObjectType &t) { return t.name; };
constexpr auto propertyName = [](const Property &p) { return p.name; };
constexpr auto dataTypeName = [](const char *n) { return n; };
constexpr auto Object_Type_Lengths = nameLengths(Object_Types, objectTypeName);
constexpr auto Property_Lengths = nameLengths(Properties, propertyName);
constexpr auto Data_Type_Lengths = nameLengths(Data_Types, dataTypeName);

// An ASCII key against a list name of `length` bytes: the same test as keyMatches, with the
// common case of a name as the lists spell it settled by one byte compare.
bool asciiKeyMatches(std::string_view key, const char *name, qsizetype length)
{
    // The length is compared first, so most names fail without a byte being read. An exact
    // spelling then passes by memcmp, and only a key in other letter case reaches keyMatches:
    // "ANALOG VALUE" against "Analog Value" (12 = 12) fails memcmp and matches there.
    return qsizetype(key.size()) == length &&
           (std::memcmp(key.data(), name, key.size()) == 0 || keyMatches(key.data(), length, false, name));
}

// A UTF-8 text trimmed, when it is ASCII: then its bytes match as its characters would.
std::optional<std::string_view> asciiKey(std::string_view utf8)
{
    const std::string_view key = TrimBytes(utf8);
    // A byte of 0x80 or more belongs to a multi-byte UTF-8 sequence; such a text takes the QString
    // path instead.
    for (char c : key)
        if (uint8_t(c) >= 0x80)
            return std::nullopt;
    return key;
}

// The code a list gives a UTF-8 text. An ASCII text is matched as bytes; any other goes through
// `fromText`, the QString form, which upper-cases non-ASCII letters. Unmatched: the text as a
// decimal integer when `numbers`, else 0.
template <typename T, size_t N, typename NameOf, typename CodeOf, typename FromText>
int codeOfBytes(std::string_view utf8, const std::array<T, N> &list, const std::array<qsizetype, N> &lengths,
                NameOf nameOf, CodeOf codeOf, bool numbers, FromText fromText)
{
    const auto key = asciiKey(utf8);
    // The untrimmed text is decoded; MatchKey in the QString overload does the trimming.
    if (!key)
        return fromText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    // The first match in list order wins.
    for (size_t i = 0; i < N; ++i)
        if (asciiKeyMatches(*key, nameOf(list[i]), lengths[i]))
            return codeOf(list[i], i);
    // Data_Type_Code passes false for `numbers`, so an unknown data type gives 0, the code of
    // "Null".
    const auto v = numbers ? parseInt32(utf8.data(), utf8.size()) : std::nullopt;
    return v ? *v : 0;
}

// A text as the lists match it: trimmed, upper-cased. An ASCII text is compared letter by
// letter without building its upper-case copy.
class MatchKey {
public:
    // For ASCII text, key_ views the caller's string, which must outlive this object; every use
    // here is a local or a temporary within one expression.
    explicit MatchKey(const QString &text) : key_(TrimView(text))
    {
        for (QChar c : key_)
            if (c.unicode() >= 0x80) {
                // The whole text is upper-cased, and keyMatches is told so. toUpper can map some
                // non-ASCII letters onto ASCII ones (dotless ı becomes I), so such a text may
                // still match a name.
                upperText_ = key_.toString().toUpper();
                key_ = upperText_;
                upper_ = true;
                break;
            }
    }
    MatchKey(const MatchKey &) = delete;  // key_ may view the object's own upperText_
    MatchKey &operator=(const MatchKey &) = delete;

    bool is(const char *name) const { return keyMatches(key_.utf16(), key_.size(), upper_, name); }

private:
    QStringView key_;
    QString upperText_;   // the full upper-case form, when the text is not ASCII
    bool upper_ = false;  // key_ views upperText_
};

// Index into Object_Types of the matching name, or -1.
int objectTypeIndex(const QString &text)
{
    // The 16 names are distinct, so at most one matches.
    const MatchKey key(text);
    for (size_t i = 0; i < Object_Types.size(); ++i)
        if (key.is(Object_Types[i].name))
            return int(i);
    return -1;
}

// The 16 codes are distinct, so at most one entry matches.
const ObjectType *objectTypeByCode(int code)
{
    for (const ObjectType &t : Object_Types)
        if (t.code == code)
            return &t;
    return nullptr;
}

// The numbers accepted in place of a name, 128 to 1023 inclusive; a standard code such as 2 is not
// among them.
bool isProprietary(int objType) { return objType >= 128 && objType <= 1023; }

template <size_t N> QStringList namesOf(const std::array<const char *, N> &names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromLatin1(n);
    return list;
}

} // namespace

const QStringList &objectTypeNames()
{
    // Built on the first call and then kept, and C++11 makes this initialization thread-safe; it
    // keeps the Object_Types order, so entry i names Obj_Type i + 1.
    static const QStringList list = [] {
        QStringList l;
        for (const ObjectType &t : Object_Types)
            l << QString::fromLatin1(t.name);
        return l;
    }();
    return list;
}

const QStringList &propertyNames()
{
    static const QStringList list = [] {
        QStringList l;
        for (const Property &p : Properties)
            l << QString::fromLatin1(p.name);
        return l;
    }();
    return list;
}

const QStringList &dataTypeNames()
{
    static const QStringList list = namesOf(Data_Types);
    return list;
}

const QStringList &readObjectTypeChoices()
{
    // Each of these names matches an Object_Types entry, so Check_Object_Type accepts them for the
    // read table.
    static const QStringList list{QStringLiteral("Analog Input"), QStringLiteral("Analog Output"),
                                  QStringLiteral("Analog Value"), QStringLiteral("Integer Value"),
                                  QStringLiteral("Positive Integer Value")};
    return list;
}

const QStringList &writeObjectTypeChoices()
{
    // All four are writable in Object_Types, so Check_Object_Type also accepts them for the write
    // table.
    static const QStringList list{QStringLiteral("Analog Output"), QStringLiteral("Analog Value"),
                                  QStringLiteral("Integer Value"),
                                  QStringLiteral("Positive Integer Value")};
    return list;
}

int Object_Type_Code(const QString &text)
{
    const int i = objectTypeIndex(text);
    if (i >= 0)
        return Object_Types[size_t(i)].code;
    // Both "Analog Input", whose code is 0, and an unmatched non-numeric text give 0.
    return toIntOr(text, 0);
}

int Property_Code(const QString &text)
{
    const MatchKey key(text);
    for (const Property &p : Properties)
        if (key.is(p.name))
            return p.code;
    // "Units (117)" and "117" both give 117, while "Units" alone gives 0.
    return toIntOr(text, 0);
}

int Data_Type_Code(const QString &text)
{
    const MatchKey key(text);
    for (size_t i = 0; i < Data_Types.size(); ++i)
        if (key.is(Data_Types[i]))
            return int(i);
    // There is no number fallback: an unmatched text gives 0, the same as "Null".
    return 0;
}

int Object_Type_Code(std::string_view utf8)
{
    // The last lambda calls the QString overload, because its argument is a QString, so non-ASCII
    // text does not recurse into this function.
    return codeOfBytes(utf8, Object_Types, Object_Type_Lengths, objectTypeName,
                       [](const ObjectType &t, size_t) { return t.code; }, true,
                       [](const QString &text) { return Object_Type_Code(text); });
}

int Property_Code(std::string_view utf8)
{
    return codeOfBytes(utf8, Properties, Property_Lengths, propertyName,
                       [](const Property &p, size_t) { return p.code; }, true,
                       [](const QString &text) { return Property_Code(text); });
}

int Data_Type_Code(std::string_view utf8)
{
    // The code is the index into Data_Types, hence the lambda's index parameter.
    return codeOfBytes(utf8, Data_Types, Data_Type_Lengths, dataTypeName,
                       [](const char *, size_t i) { return int(i); }, false,
                       [](const QString &text) { return Data_Type_Code(text); });
}

int Check_Object_Type(const QString &text, int read_write)
{
    const int i = objectTypeIndex(text);
    if (i >= 0)
        return read_write == 0 || Object_Types[size_t(i)].writable ? i + 1 : -1;
    // Only unmatched text reaches this number test, and only proprietary numbers pass: "200" gives
    // 200, "2" gives -1.
    const int n = toIntOr(text, -1);
    return isProprietary(n) ? n : -1;
}

int Check_Data_Type(const QString &text, int Obj_Type, int Property_val)
{
    // Only Present Value is checked; any other property returns 1000 whatever the text.
    if (Property_val != Present_Value_Property_Val)
        return 1000;
    // A proprietary object type accepts any data type.
    if (isProprietary(Obj_Type))
        return 0;
    if (Obj_Type < 1 || Obj_Type > int(Object_Types.size()))
        return -1;
    // Obj_Type is 1-based. A type with no expected data type, such as Accumulator or Life Safety
    // Point, returns -1 for any text. Obj_Type 5, Analog Output, expects "Real", so " real " gives
    // 0 and "Double" gives -1.
    const char *expected = Object_Types[size_t(Obj_Type - 1)].expected;
    return expected && MatchKey(text).is(expected) ? 0 : -1;
}

QString Aspected_Data_Type_Value(int Obj_Type, int Property_val)
{
    // Proprietary Obj_Types are above 16, so they also get an empty name.
    if (Property_val != Present_Value_Property_Val || Obj_Type < 1
        || Obj_Type > int(Object_Types.size()))
        return QString();
    const char *expected = Object_Types[size_t(Obj_Type - 1)].expected;
    return expected ? QString::fromLatin1(expected) : QString();
}

bool Is_EDE_Object_Type(int code) { return objectTypeByCode(code) != nullptr; }

QString Get_ObjType_EDE(int code)
{
    const ObjectType *t = objectTypeByCode(code);
    return t ? QString::fromLatin1(t->name) : QString();
}

QString Get_DataType_EDE(int code)
{
    // Covers the codes of all 16 listed types, input-only ones included: code 0, Analog Input,
    // gives "Real". Where a type has an expected data type, this gives the same name; the two Life
    // Safety types, which have none, get "Enumerated". Any other code, proprietary ones too, gives
    // "Null".
    switch (code) {
    case 0: case 1: case 2:
        return QStringLiteral("Real");
    case 3: case 4: case 5: case 21: case 22:
        return QStringLiteral("Enumerated");
    case 13: case 14: case 19: case 23: case 48:
        return QStringLiteral("Unsigned Int");
    case 45:
        return QStringLiteral("Signed Int");
    case 46:
        return QStringLiteral("Double");
    case 39:
        return QStringLiteral("Bit String");
    default:
        return QStringLiteral("Null");
    }
}

int Get_NumByte_EDE(int code)
{
    const ObjectType *t = objectTypeByCode(code);
    // A BitString Value gives Variable_Length_Bytes; a proprietary code gives 4, like any other
    // code not in the list.
    return t ? t->importBytes : 4;
}

} // namespace rv318
