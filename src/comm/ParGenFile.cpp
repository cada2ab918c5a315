/*
 * Reads, writes and checks the ParGen.xml settings. forEachKey walks every key in one fixed order
 * and hands each to a list, flag or text callback, so parGenKeys, readParGen and writeParGen share
 * names and order. readParGen overwrites only the keys the file gives and records them in present;
 * writeParGen rebuilds the whole document from the values. Controllo_Dati runs range checks in a
 * fixed order and reports only the first failure. Each Range ties a control and key to the text it
 * checks, its bounds and its message entry.
 */
#include "ParGenFile.h"

#include "ParGenKeys.h"
#include "common/LangEntries.h"
#include "common/TextRules.h"

#include <initializer_list>

namespace rv318 {

namespace {

// Calls `list(name, int&, fallback)`, `flag(name, bool&)` or `text(name, QString&)` for every
// key in file order, so reading and writing cannot disagree on names or order.
template <typename V, typename List, typename Flag, typename Text>
void forEachKey(V &v, List list, Flag flag, Text text)
{
    // The third argument is the fallback a list key takes when its text is not an integer. It is 0
    // here and for both serial lists.
    list(pargen_key::BACnet_Master_Type, v.BACnet_Master_Type, 0);
    text(pargen_key::BACnet_Master_IP1, v.BACnet_Master_IP1);
    text(pargen_key::BACnet_Master_IP2, v.BACnet_Master_IP2);
    text(pargen_key::BACnet_Master_IP3, v.BACnet_Master_IP3);
    text(pargen_key::BACnet_Master_IP4, v.BACnet_Master_IP4);
    text(pargen_key::BACnet_Master_SM1, v.BACnet_Master_SM1);
    text(pargen_key::BACnet_Master_SM2, v.BACnet_Master_SM2);
    text(pargen_key::BACnet_Master_SM3, v.BACnet_Master_SM3);
    text(pargen_key::BACnet_Master_SM4, v.BACnet_Master_SM4);
    // This is the only flag key, read as true only for the text "1" and written as "1" or "0".
    flag(pargen_key::BACnet_Master_EN_GAT, v.BACnet_Master_EN_GAT);
    text(pargen_key::BACnet_Master_GAT1, v.BACnet_Master_GAT1);
    text(pargen_key::BACnet_Master_GAT2, v.BACnet_Master_GAT2);
    text(pargen_key::BACnet_Master_GAT3, v.BACnet_Master_GAT3);
    text(pargen_key::BACnet_Master_GAT4, v.BACnet_Master_GAT4);
    text(pargen_key::BACnet_Master_Port, v.BACnet_Master_Port);
    text(pargen_key::BACnet_Master_IP_Device_Name, v.BACnet_Master_IP_Device_Name);
    text(pargen_key::BACnet_Master_Dev_Instance, v.BACnet_Master_Dev_Instance);
    text(pargen_key::BACnet_Master_TimeOut_Polling, v.BACnet_Master_TimeOut_Polling);
    list(pargen_key::BACnet_Master_Ser_Baud, v.BACnet_Master_Ser_Baud, 0);
    list(pargen_key::BACnet_Master_Ser_Par, v.BACnet_Master_Ser_Par, 0);
    text(pargen_key::BACnet_Master_Ser_Device_Name, v.BACnet_Master_Ser_Device_Name);
    text(pargen_key::BACnet_Master_Ser_MAC_Address, v.BACnet_Master_Ser_MAC_Address);
    text(pargen_key::BACnet_Master_Ser_Max_Master, v.BACnet_Master_Ser_Max_Master);
    text(pargen_key::BACnet_Master_Ser_Max_Info_Frames, v.BACnet_Master_Ser_Max_Info_Frames);
    text(pargen_key::BACnet_Master_Ser_Dev_Instance, v.BACnet_Master_Ser_Dev_Instance);
    // DMX_DMX alone falls back to 1 rather than 0.
    list(pargen_key::DMX_DMX, v.DMX_DMX, 1);
    text(pargen_key::DMX_Num_Channels, v.DMX_Num_Channels);
}

// text refers into the checked ParGenValues, so a Range is only usable while those values live.
// Controllo_Dati builds each list inside its call to first().
struct Range {
    const char *control;
    const char *key;
    const QString &text;
    int low;
    int high;
    int langIndex;
};

} // namespace

// No range is applied here. "600" gives 600 although Controllo_Dati accepts only 24 to 512.
int ParGenValues::dmxChannelCount() const { return toIntOr(DMX_Num_Channels, 512); }

// A default ParGenValues exists only to drive forEachKey; its values are ignored. The list holds
// one name per key, in write order.
QStringList parGenKeys()
{
    QStringList keys;
    ParGenValues v;
    forEachKey(
        v, [&](const char *name, int &, int) { keys << QString::fromLatin1(name); },
        [&](const char *name, bool &) { keys << QString::fromLatin1(name); },
        [&](const char *name, QString &) { keys << QString::fromLatin1(name); });
    return keys;
}

// BACnet_Master_Ser_Baud stores a position in this list. 76800 therefore sits at position 8, and
// reordering the list would change the baud that stored positions select.
QStringList parGenBaudRates()
{
    return {QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),
            QStringLiteral("9600"),  QStringLiteral("19200"), QStringLiteral("38400"),
            QStringLiteral("57600"), QStringLiteral("115200"), QStringLiteral("76800")};
}

ParGenRead readParGen(const QString &path)
{
    ParGenRead r;
    pugi::xml_document doc;
    // On any load failure, a missing file included, r keeps the defaults and an empty present
    // list.
    r.load = loadXmlFile(path, doc);
    if (!r.load.ok())
        return r;
    const pugi::xml_node root = documentRoot(doc);
    // A key counts as present only when leafText gives a value. Any other key keeps its default
    // and stays out of present.
    auto textOf = [&](const char *name) -> std::optional<QString> {
        const std::optional<QString> t = leafText(root.child(name));
        if (t)
            r.present << QString::fromLatin1(name);
        return t;
    };
    forEachKey(
        r.values,
        [&](const char *name, int &value, int fallback) {
            // A present but non-integer text still counts as present and sets the fallback. For
            // example, "abc" for DMX_DMX gives 1.
            if (const auto t = textOf(name))
                value = toIntOr(*t, fallback);
        },
        [&](const char *name, bool &value) {
            // Any present text other than "1", such as "true" or "01", sets the flag to false.
            if (const auto t = textOf(name))
                value = *t == u"1";
        },
        [&](const char *name, QString &value) {
            if (const auto t = textOf(name))
                value = *t;
        });
    return r;
}

bool writeParGen(const QString &path, const ParGenValues &values, QString *error)
{
    pugi::xml_document doc;
    // The document is built from nothing under the Root element. The children follow in forEachKey
    // order.
    pugi::xml_node root = doc.append_child(pargen_key::Root);
    auto add = [&](const char *name, const QString &text) {
        root.append_child(name).text().set(toUtf8(text).c_str());
    };
    forEachKey(
        values, [&](const char *name, const int &value, int) { add(name, QString::number(value)); },
        [&](const char *name, const bool &value) { add(name, value ? QStringLiteral("1") : QStringLiteral("0")); },
        [&](const char *name, const QString &value) { add(name, value); });
    return saveXmlFile(doc, path, error);
}

ParGenCheck Controllo_Dati(const ParGenValues &v)
{
    auto first = [](std::initializer_list<Range> ranges) -> ParGenCheck {
        for (const Range &r : ranges) {
            // A text that is not an integer becomes -1, which is below every low bound used here.
            // For example, IP2 "300" fails with IP2_Range, and no later check runs.
            const int value = toIntOrMinusOne(r.text);
            if (value < r.low || value > r.high)
                return {r.langIndex, QString::fromLatin1(r.control), QString::fromLatin1(r.key)};
        }
        return {};
    };
    ParGenCheck c;
    // Only types 0 and 1 have BACnet checks. Any other type goes straight to the channel count.
    if (v.BACnet_Master_Type == 0) {
        c = first({{"E_IP1", pargen_key::BACnet_Master_IP1, v.BACnet_Master_IP1, 0, 255, lang_entry::IP1_Range},
                   {"E_IP2", pargen_key::BACnet_Master_IP2, v.BACnet_Master_IP2, 0, 255, lang_entry::IP2_Range},
                   {"E_IP3", pargen_key::BACnet_Master_IP3, v.BACnet_Master_IP3, 0, 255, lang_entry::IP3_Range},
                   {"E_IP4", pargen_key::BACnet_Master_IP4, v.BACnet_Master_IP4, 0, 255, lang_entry::IP4_Range},
                   {"E_SM1", pargen_key::BACnet_Master_SM1, v.BACnet_Master_SM1, 0, 255, lang_entry::SM1_Range},
                   {"E_SM2", pargen_key::BACnet_Master_SM2, v.BACnet_Master_SM2, 0, 255, lang_entry::SM2_Range},
                   {"E_SM3", pargen_key::BACnet_Master_SM3, v.BACnet_Master_SM3, 0, 255, lang_entry::SM3_Range},
                   {"E_SM4", pargen_key::BACnet_Master_SM4, v.BACnet_Master_SM4, 0, 255, lang_entry::SM4_Range}});
        // The gateway octets are checked only when the gateway is enabled and the address and mask
        // passed.
        if (c.ok() && v.BACnet_Master_EN_GAT)
            c = first({{"E_GAT1", pargen_key::BACnet_Master_GAT1, v.BACnet_Master_GAT1, 0, 255, lang_entry::GAT1_Range},
                       {"E_GAT2", pargen_key::BACnet_Master_GAT2, v.BACnet_Master_GAT2, 0, 255, lang_entry::GAT2_Range},
                       {"E_GAT3", pargen_key::BACnet_Master_GAT3, v.BACnet_Master_GAT3, 0, 255, lang_entry::GAT3_Range},
                       {"E_GAT4", pargen_key::BACnet_Master_GAT4, v.BACnet_Master_GAT4, 0, 255, lang_entry::GAT4_Range}});
        if (c.ok()) {
            // Port 10000 fails on its own, with the same message as an out-of-range port, before
            // the range list runs.
            if (toIntOrMinusOne(v.BACnet_Master_Port) == 10000)
                c = {lang_entry::Port_Range, QStringLiteral("E_PORT"), QLatin1String(pargen_key::BACnet_Master_Port)};
            else
                c = first({{"E_PORT", pargen_key::BACnet_Master_Port, v.BACnet_Master_Port, 0, 65535, lang_entry::Port_Range},
                           {"E_BACnet_Dev_Ide", pargen_key::BACnet_Master_Dev_Instance, v.BACnet_Master_Dev_Instance,
                            0, 4194303, lang_entry::IP_Dev_Instance_Range},
                           {"E_BACnet_TO_Poll", pargen_key::BACnet_Master_TimeOut_Polling,
                            v.BACnet_Master_TimeOut_Polling, 0, 1000000000, lang_entry::TimeOut_Polling_Range}});
        }
    } else if (v.BACnet_Master_Type == 1) {
        c = first({{"E_BACnet_Ser_ID", pargen_key::BACnet_Master_Ser_MAC_Address, v.BACnet_Master_Ser_MAC_Address, 0,
                    127, lang_entry::MAC_Address_Range},
                   {"E_BACnet_Ser_MaxMaster", pargen_key::BACnet_Master_Ser_Max_Master, v.BACnet_Master_Ser_Max_Master,
                    1, 127, lang_entry::Max_Master_Range},
                   {"E_BACnet_Ser_MaxInfoFrames", pargen_key::BACnet_Master_Ser_Max_Info_Frames,
                    v.BACnet_Master_Ser_Max_Info_Frames, 1, 100, lang_entry::Max_Info_Frames_Range},
                   {"E_BACnetSer_Dev_Ide", pargen_key::BACnet_Master_Ser_Dev_Instance, v.BACnet_Master_Ser_Dev_Instance,
                    0, 4194303, lang_entry::Ser_Dev_Instance_Range}});
    }
    // The channel count is checked last and only when everything before it passed. "20" fails with
    // DMX_Channels_Range.
    if (c.ok())
        c = first({{"E_DMX_Num_Channel", pargen_key::DMX_Num_Channels, v.DMX_Num_Channels, 24, 512, lang_entry::DMX_Channels_Range}});
    return c;
}

} // namespace rv318
