/*
 * Validates the BACnet read and write tables row by row before saving. A TableCheck bundles one
 * table's column indices and message entries, so rowFails and destinationFails serve both tables.
 * Controllo_dati walks the rows, skips those not enabled and stops at the first row not in use. It
 * fills section, row and prefix around the detail entry and column that the row checks set. The
 * checks within a row run in a fixed order, so only a row's first problem is reported.
 */
#include "AccessChecks.h"

#include "bacnet/AccessTables.h"
#include "bacnet/Vocabulary.h"
#include "common/AddressParsers.h"
#include "common/LangTable.h"
#include "common/TextRules.h"

namespace rv318 {

namespace {

// The columns and message entries of one table, so that one routine checks both.
struct TableCheck {
    // The header entry and the read flag; the read flag also selects the object-type list and
    // whether the write-only cells are checked.
    AccessSection section;
    int prefix;
    bool read;
    // columns
    int instance, enDest, dNet, dLen, dAdd, pollTime, maxErr;
    // entries
    int ipWrong, slaveIdRange, objectType, instanceRange;
    int dNetRange, dLenNumber, dAdd1, dAdd2, dAdd6, dLenWrong;
    int pollRange, maxErrRange;
};

// The initializers follow TableCheck's field order, so each entry number lands in the field of the
// same position.
const TableCheck readCheck{AccessSection::Read, AccessCheck::ReadPrefixEntry, true,
                           ReadCol::Instance, ReadCol::En_Dest, ReadCol::D_Net, ReadCol::D_Len,
                           ReadCol::D_Add, ReadCol::Poll_Time, ReadCol::Max_Err,
                           638, 639, 640, 641,
                           670, 671, 672, 673, 674, 686,
                           644, 645};

const TableCheck writeCheck{AccessSection::Write, AccessCheck::WritePrefixEntry, false,
                            WriteCol::Instance, WriteCol::En_Dest, WriteCol::D_Net, WriteCol::D_Len,
                            WriteCol::D_Add, WriteCol::Poll_Time, WriteCol::Max_Err,
                            647, 648, 649, 650,
                            675, 676, 677, 678, 679, 687,
                            655, 656};

constexpr int Data_Type_Wrong = 652;
constexpr int Data_Type_Expected = 658;
constexpr int Priority_Range = 653;

bool inRange(QStringView text, int low, int high)
{
    // Every caller passes a low bound of 0 or more, so a text that toIntOrMinusOne reads as -1
    // always fails.
    const int v = toIntOrMinusOne(text);
    return v >= low && v <= high;
}

bool isY(QStringView text)
{
    const QStringView t = TrimView(text);
    // Exactly one character after trimming: " y " passes, while "Yes" and "" do not.
    return t.size() == 1 && (t.at(0) == u'Y' || t.at(0) == u'y');
}

// The digit n of "Mn" (1..8), after upper-casing and trimming; 0 when D Len is not of that form.
int mFormLength(const QString &dLen)
{
    // For example, " m3 " gives 3, while "M0", "M9" and "MM" give 0 and are reported as a wrong D
    // Len.
    const QStringView t = TrimView(dLen);
    if (t.size() != 2 || (t.at(0) != u'M' && t.at(0) != u'm'))
        return 0;
    const char16_t d = t.at(1).unicode();
    return d >= u'1' && d <= u'8' ? int(d - u'0') : 0;
}

// The destination of a row whose En Dest is "Y"; `fail` receives the failing entry and column.
bool destinationFails(const TextGrid &g, int r, const TableCheck &t, AccessCheck &fail)
{
    // failAt returns true, so "return failAt(...)" records the failing entry and column and
    // reports the failure in one step.
    auto failAt = [&](int entry, int col) {
        fail.detailEntry = entry;
        fail.column = col;
        return true;
    };
    if (!inRange(g.cell(r, t.dNet), 1, 65535))
        return failAt(t.dNetRange, t.dNet);
    const QString &dAdd = g.cell(r, t.dAdd);
    // A D Len that does not parse as a whole number may still be of the M form. An M-form failure
    // keeps Check_Dest_Add's entry and column, not this table's.
    const std::optional<int32_t> dLen = parseInt32(g.cell(r, t.dLen));
    if (!dLen) {
        const int n = mFormLength(g.cell(r, t.dLen));
        if (n == 0)
            return failAt(t.dLenWrong, t.dLen);
        const AccessCheck c = Check_Dest_Add(dAdd, n, t.read, r);
        if (!c.ok())
            return failAt(c.detailEntry, c.column);
        return false;
    }
    switch (*dLen) {
    case 1:
        // failAt runs only when the value is out of range and then yields true; an address in
        // range yields false, meaning the row passes.
        return !inRange(dAdd, 0, 255) && failAt(t.dAdd1, t.dAdd);
    case 2:
        return !inRange(dAdd, 1, 65535) && failAt(t.dAdd2, t.dAdd);
    case 6: {
        uint8_t b1, b2, b3, b4;
        uint16_t port;
        // The parsed bytes and port are not used; only whether the text parses matters.
        return !Parse_IP_Port(Trim(dAdd), b1, b2, b3, b4, port) && failAt(t.dAdd6, t.dAdd);
    }
    default:
        // Any other length, for example 4, is rejected against the D Len column.
        return failAt(t.dLenNumber, t.dLen);
    }
}

// The checks of one enabled row in the table's order; false when the row passes.
bool rowFails(const TextGrid &g, int r, int masterType, const TableCheck &t, AccessCheck &fail)
{
    auto failAt = [&](int entry, int col) {
        fail.detailEntry = entry;
        fail.column = col;
        return true;
    };
    // The ReadCol index is used for the write grid as well.
    const QString &key = g.cell(r, ReadCol::IP_Address);
    // With a masterType other than 0 or 1, the key is not checked at all.
    if (masterType == 0) {
        uint8_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
        if (Parse_IP(key, b1, b2, b3, b4))
            return failAt(t.ipWrong, ReadCol::IP_Address);
    } else if (masterType == 1) {
        if (!inRange(key, 0, 254))
            return failAt(t.slaveIdRange, ReadCol::IP_Address);
    }

    // The second argument is 0 for the read table and 1 for the write table; a negative result
    // means the type was not accepted.
    const int objType = Check_Object_Type(g.cell(r, ReadCol::Object_Type), t.read ? 0 : 1);
    if (objType < 0)
        return failAt(t.objectType, ReadCol::Object_Type);

    const std::optional<int64_t> instance = parseInt64(g.cell(r, t.instance));
    // The value is parsed as 64 bits, so numbers up to 4294967295 are read rather than refused as
    // unparsable.
    if (!instance || *instance < 0 || *instance > 4294967295LL)
        return failAt(t.instanceRange, t.instance);

    if (!t.read) {
        const QString &dataType = g.cell(r, WriteCol::Data_Type);
        if (Check_Data_Type(dataType, objType, Present_Value_Property_Val) < 0) {
            const QString expected = Aspected_Data_Type_Value(objType, Present_Value_Property_Val);
            // The tail is set even when it is empty; the generic entry then shows with nothing
            // joined after it.
            fail.detailTail = expected;
            return failAt(expected.isEmpty() ? Data_Type_Wrong : Data_Type_Expected, WriteCol::Data_Type);
        }
        if (!inRange(g.cell(r, WriteCol::Priority), 0, 16))
            return failAt(Priority_Range, WriteCol::Priority);
    }

    // The destination cells are checked only when En Dest is "Y"; otherwise whatever they hold
    // passes.
    if (isY(g.cell(r, t.enDest)) && destinationFails(g, r, t, fail))
        return true;

    // The write table checks its Poll Time only for a timed write (the Timer cell upper-cased,
    // not trimmed).
    const bool pollChecked = t.read || g.cell(r, WriteCol::Timer).toUpper() == u"Y";
    if (pollChecked && !inRange(g.cell(r, t.pollTime), 0, 100000000))
        return failAt(t.pollRange, t.pollTime);

    if (!inRange(g.cell(r, t.maxErr), 0, 65535))
        return failAt(t.maxErrRange, t.maxErr);
    return false;
}

} // namespace

QString AccessCheck::message(const LangTable &lang) const
{
    // A passing result gives an empty text, not a prefix with row 0.
    if (ok())
        return QString();
    return lang.text(prefixEntry) + QString::number(row) + lang.text(detailEntry) + detailTail;
}

AccessCheck Controllo_dati(const TextGrid &grid, AccessSection section, int masterType)
{
    const TableCheck &t = section == AccessSection::Read ? readCheck : writeCheck;
    // Row 0 is never checked.
    for (int r = 1; r < grid.rowCount(); ++r) {
        // The walk stops rather than skips, so rows below the first unused one are never checked
        // even when they are filled.
        if (!accessRowInUse(grid, r, masterType))
            break;
        // The match is exact, with no trimming or case folding: a row whose Enable is "y" or " Y"
        // is passed over unchecked.
        if (grid.cell(r, ReadCol::Enable) != u"Y")
            continue;
        AccessCheck fail;
        if (rowFails(grid, r, masterType, t, fail)) {
            // rowFails sets only the detail entry, the column and the tail; the table-wide fields
            // are filled in here.
            fail.section = section;
            fail.row = r;
            fail.prefixEntry = t.prefix;
            return fail;
        }
    }
    return {};
}

AccessCheck Controllo_dati(const AccessTables &tables, int masterType)
{
    // The write table is checked only once the read table passes, so at most one failure comes
    // back.
    const AccessCheck read = Controllo_dati(tables.ACG1, AccessSection::Read, masterType);
    if (!read.ok())
        return read;
    return Controllo_dati(tables.ACG2, AccessSection::Write, masterType);
}

AccessCheck Check_Dest_Add(const QString &values, int NumByte, bool InRead, int row)
{
    AccessCheck c;
    // The entry is picked by InRead, and the result carries the row given by the caller.
    auto fail = [&](int readEntry, int writeEntry) {
        c.section = InRead ? AccessSection::Read : AccessSection::Write;
        c.row = row;
        c.prefixEntry = InRead ? AccessCheck::ReadPrefixEntry : AccessCheck::WritePrefixEntry;
        c.detailEntry = InRead ? readEntry : writeEntry;
        c.column = InRead ? int(ReadCol::D_Add) : int(WriteCol::D_Add);
        return c;
    };
    const QStringView all = TrimView(values);
    // Nothing typed is too few bytes, not a silent refusal.
    if (all.isEmpty())
        return fail(688, 689);
    int count = 0;
    // Empty parts are kept, so "1,,2" or a trailing comma yields an empty item, which fails the
    // range check.
    for (const QStringView item : all.split(u',')) {
        if (!inRange(TrimView(item), 0, 255))
            return fail(682, 683);
        // The range is tested before the count. For example, with NumByte 2, "1,2,3" has a valid
        // third item and fails on the count, 3 > 2.
        if (++count > NumByte)
            return fail(684, 685);
    }
    // For example, "7" with NumByte 3 counts 1 < 3, so it fails as too few bytes.
    if (count < NumByte)
        return fail(688, 689);
    // The default result has row 0, so it is ok() whatever row was passed in.
    return c;
}

} // namespace rv318
