/*
 * Reads, writes and checks the DMX defaults file. The row count comes from the channel count in
 * the general settings file, and readDmxDefaults fills that many rows from the file by position.
 * writeDmxDefaults replaces the file with the rows given, and Controllo_dati finds the first value
 * outside 0..255.
 */
#include "DmxDefaultsFile.h"

#include "comm/ParGenFile.h"
#include "common/LangTable.h"
#include "common/TextRules.h"

namespace rv318 {

int dmxRowCount(int channelCount)
{
    // Example: 0 or -5 gives 0 rows, 100 gives 100, and 600 gives 512.
    if (channelCount < 1)
        return 0;
    return channelCount > Dmx_Max_Channels ? Dmx_Max_Channels : channelCount;
}

DmxChannelCount readDmxChannelCount(const QString &parGenPath)
{
    const ParGenRead read = readParGen(parGenPath);
    DmxChannelCount c;
    c.load = read.load;
    // On a damaged or missing file, rows keeps its default of 512.
    if (read.load.ok())
        c.rows = dmxRowCount(read.values.dmxChannelCount());
    return c;
}

DmxDefaultsRead readDmxDefaults(const QString &path, int rowCount)
{
    DmxDefaultsRead r;
    // A negative count gives no rows. Rows start as "0" with an empty note, and keep those values
    // where the file has no row.
    r.rows.resize(qMax(rowCount, 0));
    pugi::xml_document doc;
    r.load = loadXmlFile(path, doc);
    if (!r.load.ok())
        return r;
    int i = 0;
    for (pugi::xml_node n = documentRoot(doc).first_child(); n && i < r.rows.size(); n = n.next_sibling(), ++i) {
        bool present = false;
        const QString value = attrText(n, "Default_Value", &present);
        // Only a present attribute replaces "0", while the note is always taken and is empty when
        // absent.
        if (present)
            r.rows[i].Default_Value = value;
        r.rows[i].Mnemonic = attrText(n, "Mnemonic");
    }
    return r;
}

bool writeDmxDefaults(const QString &path, const QList<DmxDefaultRow> &rows, QString *error)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("DMX_Default_Values");
    for (const DmxDefaultRow &row : rows) {
        pugi::xml_node n = root.append_child("Row");
        n.append_attribute("Default_Value").set_value(toUtf8(row.Default_Value).c_str());
        n.append_attribute("Mnemonic").set_value(toUtf8(row.Mnemonic).c_str());
    }
    return saveXmlFile(doc, path, error);
}

QString DmxCheck::message(const LangTable &lang) const
{
    return lang.text(PrefixEntry) + QString::number(row) + lang.text(DetailEntry);
}

DmxCheck Controllo_dati(const QStringList &defaultValues)
{
    DmxCheck c;
    for (qsizetype i = 0; i < defaultValues.size(); ++i) {
        // Text that is not a number fails like an out-of-range value. Example: {"10", "300"} stops
        // at row 2.
        const int v = toIntOrMinusOne(defaultValues.at(i));
        if (v < 0 || v > 255) {
            c.row = int(i) + 1;
            c.langIndex = DmxCheck::DetailEntry;
            return c;
        }
    }
    return c;
}

} // namespace rv318
