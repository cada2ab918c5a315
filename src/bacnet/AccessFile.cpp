/*
 * Reads and writes the BACnet access XML: one section element per table, each child element one
 * row, and one attribute per column. accessAttributes fixes the column order of each section.
 * AccessRow keeps its cells by position in that order, and value and setValue map an attribute
 * name to its index. Loading fills each missing attribute with its default, and saving writes
 * every attribute while forcing three hidden columns to fixed values.
 */
#include "AccessFile.h"

namespace rv318 {

namespace {

const QString Fixed_Property = QStringLiteral("Present Value (85)");
const QString Fixed_NumByte = QStringLiteral("4");
const QString Fixed_StartBit = QStringLiteral("0");

// The value the window writes for a hidden column whatever the cell holds, or nullptr.
const QString *fixedValue(const QString &attribute)
{
    // These three attributes appear in both tables, so both sections save the same fixed texts for
    // them.
    if (attribute == u"Property")
        return &Fixed_Property;
    if (attribute == u"NumByte")
        return &Fixed_NumByte;
    if (attribute == u"StartBit")
        return &Fixed_StartBit;
    return nullptr;
}

void loadSection(const pugi::xml_node &root, AccessSection section, QList<AccessRow> &rows)
{
    // The list is cleared first, so a file without this section loads an empty table rather than
    // keeping the old rows.
    rows.clear();
    const pugi::xml_node node = root.child(accessSectionName(section));
    const QStringList &attrs = accessAttributes(section);
    // Any element counts as a row whatever its name; only non-element nodes such as comments and
    // text are skipped.
    for (pugi::xml_node e = node.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element)
            continue;
        AccessRow row;
        for (const QString &a : attrs) {
            bool present = false;
            const QString text = attrText(e, a.toLatin1().constData(), &present);
            // For example, a read row without an Enable attribute loads as "Y", and one without
            // Mnemonic loads as empty.
            row.cells << (present ? text : accessAttributeDefault(a));
        }
        rows << row;
    }
}

void saveSection(pugi::xml_node root, AccessSection section, const QList<AccessRow> &rows)
{
    pugi::xml_node node = root.append_child(accessSectionName(section));
    const QStringList &attrs = accessAttributes(section);
    for (const AccessRow &row : rows) {
        pugi::xml_node e = node.append_child("row");
        for (qsizetype i = 0; i < attrs.size(); ++i) {
            const QString *fixed = fixedValue(attrs[i]);
            // cells.value(i) gives an empty string past the end, so a short row saves empty
            // attributes for its missing cells.
            const QString text = fixed ? *fixed : row.cells.value(i);
            e.append_attribute(attrs[i].toLatin1().constData()).set_value(toUtf8(text).c_str());
        }
    }
}

} // namespace

const QStringList &accessAttributes(AccessSection section)
{
    // Built once; the position of each name is its index in AccessRow::cells, with 15 columns for
    // read and 19 for write.
    static const QStringList read{
        "Enable", "IP_Address_Slave_ID", "Object_Type", "Instance", "Property", "NumByte",
        "Enable_Destination", "Destination_Network", "Destination_Length", "Destination_Address",
        "PollTime", "MaxError", "Position", "StartBit", "Mnemonic"};
    static const QStringList write{
        "Enable", "IP_Address_Slave_ID", "Object_Type", "Data_Type", "Instance", "Property",
        "Priority", "NumByte", "Enable_Destination", "Destination_Network", "Destination_Length",
        "Destination_Address", "OnChange", "OnTimer", "PollTime", "MaxError", "Position",
        "StartBit", "Mnemonic"};
    return section == AccessSection::Read ? read : write;
}

QString accessAttributeDefault(const QString &attribute)
{
    if (attribute == u"Enable")
        return QStringLiteral("Y");
    // Every other attribute defaults to an empty text.
    if (attribute == u"Enable_Destination" || attribute == u"OnChange" || attribute == u"OnTimer")
        return QStringLiteral("N");
    return QString();
}

const char *accessSectionName(AccessSection section)
{
    return section == AccessSection::Read ? "BACnet_Read" : "BACnet_Write";
}

AccessRow AccessRow::blank(AccessSection section)
{
    AccessRow row;
    for (const QString &a : accessAttributes(section))
        row.cells << accessAttributeDefault(a);
    return row;
}

QString AccessRow::value(AccessSection section, const QString &attribute) const
{
    // An unknown attribute gives index -1, and value(-1) returns an empty string.
    return cells.value(accessAttributes(section).indexOf(attribute));
}

void AccessRow::setValue(AccessSection section, const QString &attribute, const QString &text)
{
    const qsizetype i = accessAttributes(section).indexOf(attribute);
    // An unknown attribute is ignored rather than appended.
    if (i < 0)
        return;
    // A short row is padded with empty cells up to the index. For example, 2 cells and index 5
    // append four empty cells before the assignment.
    while (cells.size() <= i)
        cells << QString();
    cells[i] = text;
}

XmlLoad AccessFile::load(const QString &path)
{
    // Both lists are cleared before reading, so a file that fails to load leaves empty tables
    // rather than the previous rows.
    readRows.clear();
    writeRows.clear();
    pugi::xml_document doc;
    const XmlLoad result = loadXmlFile(path, doc);
    if (!result.ok())
        return result;
    const pugi::xml_node root = documentRoot(doc);
    loadSection(root, AccessSection::Read, readRows);
    loadSection(root, AccessSection::Write, writeRows);
    return result;
}

bool AccessFile::save(const QString &path, QString *error) const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("BACnet_Master_Access");
    saveSection(root, AccessSection::Read, readRows);
    saveSection(root, AccessSection::Write, writeRows);
    return saveXmlFile(doc, path, error);
}

} // namespace rv318
