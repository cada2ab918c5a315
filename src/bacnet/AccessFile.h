#pragma once
// BACnet_Master_Access.xml: the read and write access tables as the attribute texts of their
// rows, untrimmed, in the order the file stores them.

#include "common/XmlFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rv318 {

enum class AccessSection { Read, Write };

// Attribute names of a section's rows, in file order.
const QStringList &accessAttributes(AccessSection section);
// The text a missing attribute loads as: "Y" for Enable; "N" for Enable_Destination, OnChange and
// OnTimer; empty for the rest.
QString accessAttributeDefault(const QString &attribute);
// Element name of a section: "BACnet_Read" or "BACnet_Write".
const char *accessSectionName(AccessSection section);

// One row: a text per attribute of its section, in accessAttributes() order.
struct AccessRow {
    QStringList cells;

    // A row of the section with every attribute at its load default.
    static AccessRow blank(AccessSection section);
    QString value(AccessSection section, const QString &attribute) const;
    void setValue(AccessSection section, const QString &attribute, const QString &text);
};

struct AccessFile {
    QList<AccessRow> readRows;
    QList<AccessRow> writeRows;

    QList<AccessRow> &rows(AccessSection s) { return s == AccessSection::Read ? readRows : writeRows; }
    const QList<AccessRow> &rows(AccessSection s) const
    {
        return s == AccessSection::Read ? readRows : writeRows;
    }

    // Replaces both tables with the file's rows (every child element of each section, in order).
    // A missing file leaves both empty and returns status Missing.
    XmlLoad load(const QString &path);
    // Writes a fresh document: both sections, every row in attribute order. Property, NumByte and
    // StartBit are always written as "Present Value (85)", "4" and "0".
    bool save(const QString &path, QString *error = nullptr) const;
};

} // namespace rv318
