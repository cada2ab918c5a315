/*
 * Builds the flasher's XML job with pugixml, turns it into bytes and writes it to disk, and
 * chooses how the flasher is started. buildUpdateJob writes fixed header values and then one
 * Operation for each selected image. updateJobBytes serialises that document, and
 * Compile_XML_Parameter writes the bytes atomically. flasherLaunch does not depend on the job's
 * content.
 */
#include "UpdateJob.h"

#include "common/TextRules.h"
#include "common/XmlFile.h"

#include <QDir>
#include <QFileInfo>

namespace rv318 {

namespace {

// Always appends the element. Null or empty text leaves it empty, and it is written as a start and
// an end tag.
void addText(pugi::xml_node parent, const char *name, const char *text)
{
    pugi::xml_node node = parent.append_child(name);
    if (text && *text)
        node.text().set(text);
}

void addText(pugi::xml_node parent, const char *name, const QString &text)
{
    // The converted temporary lives until the end of this statement, so c_str() stays valid during
    // the call.
    addText(parent, name, toUtf8(text).c_str());
}

// The fields that differ between images; every other value of an Operation is fixed in
// addOperation.
struct OperationKind {
    QString fileName;
    const char *startAddress;
    const char *bankType;
    bool readBack;
    const char *writeCss;
    const char *addressCss;
};

// `last` decides Ope_GoToApp_After, so only the final operation of the job sets it to "1".
void addOperation(pugi::xml_node operations, const OperationKind &kind, bool last)
{
    pugi::xml_node op = operations.append_child("Operation");
    addText(op, "Ope_Protection_Enabled", "");
    addText(op, "Ope_GoToBoot_Before", "0");
    addText(op, "Ope_GoToApp_Before", "0");
    addText(op, "Ope_IP_Address", "");
    addText(op, "Ope_Port", "2008");
    addText(op, "Ope_Port_Sec", "2007");
    addText(op, "Ope_Erase_Memory", "0");
    addText(op, "Ope_FileName", kind.fileName);
    addText(op, "Ope_Start_Address", kind.startAddress);
    addText(op, "Ope_Memory_Type", "0");
    addText(op, "Ope_Bank_Type", kind.bankType);
    addText(op, "Ope_Read_Back", kind.readBack ? "1" : "0");
    addText(op, "Ope_Write_CSS", kind.writeCss);
    addText(op, "Ope_Address_CSS", kind.addressCss);
    addText(op, "Ope_Command_CSS", "0x0B");
    addText(op, "Ope_GoToApp_After", last ? "1" : "0");
}

} // namespace

void buildUpdateJob(const UpdateJob &job, pugi::xml_document &doc)
{
    // The reset clears any earlier content, so building twice does not append a second root.
    doc.reset();
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    addText(root, "Version", "1000");
    addText(root, "Title", "Tarvik - RV318-K205 Ethernet Update");
    addText(root, "IP_Address_Dev", job.IP_Address_Dev);
    addText(root, "Application_Port", "10000");
    addText(root, "Boot_Port", "2008");
    addText(root, "Boot_Port_Sec", "2007");
    addText(root, "Address_Protection", "0x78000");
    pugi::xml_node protections = root.append_child("Protections");
    addText(protections, "Protection", "0x4AC");
    addText(protections, "Protection", "0x4AD");
    pugi::xml_node operations = root.append_child("Operations");

    const QString binDir = joinPath(job.Conf_Path, QStringLiteral("bin"));
    // With both boxes checked there are three operations and only bank 1's is last. With Firmware
    // alone, !job.Conf makes the firmware operation the last one. With neither box checked,
    // Operations stays empty.
    if (job.Firmware)
        addOperation(operations,
                     {joinPath(job.Master_Dir, Firmware_File_Name), Firmware_Start_Address,
                      "1", job.Read_Firm, "1", "0x78100"},
                     !job.Conf);
    if (job.Conf) {
        addOperation(operations,
                     {joinPath(binDir, QStringLiteral("bank2.bin")), Bank2_Start_Address, "2",
                      job.Read_Conf, "0", "0x50100"},
                     false);
        addOperation(operations,
                     {joinPath(binDir, QStringLiteral("bank1.bin")), Bank1_Start_Address, "2",
                      job.Read_Conf, "0", "0x50100"},
                     true);
    }
}

QByteArray updateJobBytes(const UpdateJob &job)
{
    pugi::xml_document doc;
    buildUpdateJob(job, doc);
    // Empty elements are written as a start and an end tag: plainer for the flasher's reader.
    return xmlDocumentBytes(doc, "  ", pugi::format_indent | pugi::format_no_empty_element_tags);
}

bool Compile_XML_Parameter(const UpdateJob &job, const QString &path, QString *error)
{
    return writeFileAtomically(path, updateJobBytes(job), error);
}

FlasherLaunch flasherLaunch(const QString &exeDir, const QString &appDir)
{
    // isFile() is false for a folder or a missing path, and then the flasher beside the
    // application is used.
    const QString inWorkspace = joinPath(exeDir, Flasher_File_Name);
    if (QFileInfo(inWorkspace).isFile())
        return {inWorkspace, {}};
    const QString jobPath = joinPath(exeDir, Job_File_Name);
    // The job's path is one argument of the list, whatever characters the workspace's name holds.
    return {joinPath(appDir, Flasher_File_Name), {jobPath}};
}

} // namespace rv318
