/*
 * Reads and writes the remembered settings as an XML document, and copies them between a Settings
 * value and the process-wide Globals. readSettings starts from the Settings defaults and
 * overwrites only the values whose elements it finds. writeSettings builds a whole new document
 * from the struct. settingsFrom and applySettings mirror the same six fields, so a field added to
 * Settings has to be added to reading, writing and both copies.
 */
#include "SettingsFile.h"

#include "common/Globals.h"
#include "common/TextRules.h"
#include "common/XmlFile.h"

namespace rv318 {

namespace {

// The text of root/outer/inner, or nullopt when either element is missing.
std::optional<QString> leaf(const pugi::xml_node &root, const char *outer, const char *inner)
{
    // A missing outer element ends the lookup here with nullopt; the inner element is left to
    // leafText.
    const pugi::xml_node o = root.child(outer);
    if (!o)
        return std::nullopt;
    return leafText(o.child(inner));
}

} // namespace

QString settingsPath(const QString &exeDir) { return joinPath(exeDir, QStringLiteral("Kelmar.xml")); }

Settings readSettings(const QString &path)
{
    Settings s;
    pugi::xml_document doc;
    // A file that cannot be loaded, for any reason, yields the defaults untouched rather than an
    // error.
    if (!loadXmlFile(path, doc).ok())
        return s;
    const pugi::xml_node root = documentRoot(doc);
    if (auto v = leaf(root, "lastproj", "projectname"))
        s.Conf_Name = *v;
    if (auto v = leaf(root, "lastipadd", "ipaddress"))
        s.Last_IP_Address = *v;
    if (auto v = leaf(root, "lastlang", "language"))
        s.Language_Name = *v;
    // Only the exact text "1" turns a switch on; a missing element, "0", "true" or anything else
    // reads as false.
    s.Enable_Internet = leaf(root, "lastinternet", "enable_internet").value_or(QString()) == u"1";
    s.Enable_Update = leaf(root, "lastinternet", "enable_update").value_or(QString()) == u"1";
    if (auto v = leaf(root, "EDE_File_Path", "EDE_File_Path"))
        s.EDE_File_Path = *v;
    return s;
}

bool writeSettings(const QString &path, const Settings &s, QString *error)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    auto add = [&](const char *outer, std::initializer_list<std::pair<const char *, QString>> leaves) {
        pugi::xml_node o = root.append_child(outer);
        for (const auto &[name, value] : leaves) {
            pugi::xml_node leaf = o.append_child(name);
            // Every leaf element is created even for an empty value, so the document always has
            // the same shape; only the text is skipped.
            if (!value.isEmpty())
                leaf.text().set(toUtf8(value).c_str());
        }
    };
    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    add("lastproj", {{"projectname", s.Conf_Name}});
    add("lastipadd", {{"ipaddress", s.Last_IP_Address}});
    add("lastlang", {{"language", s.Language_Name}});
    // The switches are stored as "1" and "0", the text readSettings compares against.
    add("lastinternet", {{"enable_internet", s.Enable_Internet ? one : zero},
                         {"enable_update", s.Enable_Update ? one : zero}});
    add("EDE_File_Path", {{"EDE_File_Path", s.EDE_File_Path}});
    return saveXmlFile(doc, path, error, false);
}

Settings settingsFrom(const Globals &g)
{
    Settings s;
    s.Conf_Name = g.Conf_Name;
    s.Last_IP_Address = g.Last_IP_Address;
    s.Language_Name = g.Language_Name;
    s.Enable_Internet = g.Enable_Internet;
    s.Enable_Update = g.Enable_Update;
    s.EDE_File_Path = g.EDE_File_Path;
    return s;
}

void applySettings(const Settings &s, Globals &g)
{
    g.Conf_Name = s.Conf_Name;
    g.Last_IP_Address = s.Last_IP_Address;
    g.Language_Name = s.Language_Name;
    g.Enable_Internet = s.Enable_Internet;
    g.Enable_Update = s.Enable_Update;
    g.EDE_File_Path = s.EDE_File_Path;
}

} // namespace rv318
