/*
 * Checks a flasher job file before use and reports what it would write. checkJob loads the XML and
 * reads the top-level elements in a fixed order. It gathers the Operation elements and passes each
 * to checkOperation, which enforces the exact sixteen-child layout, the value formats and the size
 * of the image file at each known start address. Any failed check throws Refused, which checkJob
 * catches: the per-operation lines are cleared and the reason is recorded. Bank images seen along
 * the way are collected in BankFilesOfJob and checked as a pair once every operation has passed.
 */
#include "FlasherJob.h"

#include "common/TextRules.h"
#include "common/SafeFile.h"
#include "common/XmlFile.h"
#include "compiler/BankFiles.h"
#include "update/IpText.h"
#include "update/UpdateJob.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <optional>

namespace rv318::flasher {

namespace {

// Thrown by every check in this file and caught only in checkJob, which copies reason into the
// report; the first failure ends the whole check.
struct Refused {
    QString reason;
};

// Accepts "0x" or "0X" followed by one to eight hex digits, since the size must be 3 to 10
// characters, so the result always fits in 32 bits without overflow. Digits are case-insensitive.
// For example, "0x5C000" gives 5, C, 0, 0, 0, which is 0x5C000. "0x" alone and "5C000" are
// refused.
std::optional<uint32_t> parseHex(const QString &text)
{
    if (text.size() < 3 || text.size() > 10 || text.at(0) != QLatin1Char('0') ||
        (text.at(1) != QLatin1Char('x') && text.at(1) != QLatin1Char('X')))
        return std::nullopt;
    uint32_t value = 0;
    for (QChar c : QStringView(text).mid(2)) {
        // The position of the lowered character in the digit string is its value; any character
        // that is not a hex digit gives -1.
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

// Besides the 1 to 65535 range, a leading sign is refused whatever parseInt32 accepts, so "+80"
// fails and "65536" fails on range.
bool isPort(const QString &text)
{
    const std::optional<int32_t> v = parseInt32(text);
    return v && *v >= 1 && *v <= 65535 && text.at(0) != QLatin1Char('+') && text.at(0) != QLatin1Char('-');
}

// Only the exact texts count, so " 1", "01" and "true" all fail.
bool isFlag(const QString &text) { return text == QStringLiteral("0") || text == QStringLiteral("1"); }

// Reads named children and throws Refused with messages prefixed by m_where. checkJob uses an
// empty prefix, and checkOperation uses "operation N: ".
class Checker {
public:
    explicit Checker(QString where) : m_where(std::move(where)) {}

    // Looks only at the first child with this name. A missing element throws, but an element with
    // empty text passes.
    QString text(pugi::xml_node parent, const char *name) const
    {
        pugi::xml_node node = parent.child(name);
        if (!node)
            throw Refused{m_where + QStringLiteral("element ") + QLatin1String(name) + QStringLiteral(" is missing")};
        return nodeText(node);
    }
    // For example, with where "operation 2: " the message reads: operation 2: Ope_Port "0" is not
    // a port (1 to 65535).
    void require(bool ok, const char *name, const QString &value, const char *what) const
    {
        if (!ok)
            throw Refused{m_where + QLatin1String(name) + QStringLiteral(" \"") + value + QStringLiteral("\" is not ") +
                          QLatin1String(what)};
    }
    // Returns the checked text, not a number; callers here only need the check.
    QString port(pugi::xml_node parent, const char *name) const
    {
        const QString v = text(parent, name);
        require(isPort(v), name, v, "a port (1 to 65535)");
        return v;
    }
    // The dereference is reached only when parsing succeeded, because require throws otherwise.
    uint32_t hex(pugi::xml_node parent, const char *name) const
    {
        const QString v = text(parent, name);
        const std::optional<uint32_t> value = parseHex(v);
        require(value.has_value(), name, v, "a hexadecimal address (0x...)");
        return *value;
    }
    QString flag(pugi::xml_node parent, const char *name) const
    {
        const QString v = text(parent, name);
        require(isFlag(v), name, v, "0 or 1");
        return v;
    }

private:
    QString m_where;
};

// The exact order and the complete set of elements each Operation must hold; checkOperation
// compares child elements against this list position by position.
const char *const Operation_Children[] = {
    "Ope_Protection_Enabled", "Ope_GoToBoot_Before", "Ope_GoToApp_Before", "Ope_IP_Address",
    "Ope_Port",               "Ope_Port_Sec",        "Ope_Erase_Memory",   "Ope_FileName",
    "Ope_Start_Address",      "Ope_Memory_Type",     "Ope_Bank_Type",      "Ope_Read_Back",
    "Ope_Write_CSS",          "Ope_Address_CSS",     "Ope_Command_CSS",    "Ope_GoToApp_After"};

// The image at the Bank1 start must hold exactly this many bytes. The Bank2 image must be a whole
// number of 48-byte records, and 0 bytes passes since 0 % 48 is 0.
constexpr qint64 Bank1_Size = 2560;
constexpr qint64 Bank2_Record_Size = 48;

// The bank files a job names, to be checked as a pair once every operation passed.
struct BankFilesOfJob {
    QString bank1;
    QString bank2;
};

// Works in three passes: layout, then value formats, then the image file. It returns a one-line
// summary for the report, and any failure throws with "operation N: " in front.
QString checkOperation(pugi::xml_node op, int number, bool last, BankFilesOfJob &banks)
{
    const QString where = QStringLiteral("operation %1: ").arg(number);
    const Checker c(where);
    int i = 0;
    // Text and comment nodes are skipped; i counts only elements, so indentation between elements
    // does not matter.
    for (pugi::xml_node child = op.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (i >= 16 || QLatin1String(child.name()) != QLatin1String(Operation_Children[i]))
            throw Refused{where + QStringLiteral("unexpected element ") + QString::fromUtf8(child.name()) +
                          (i < 16 ? QStringLiteral(" where ") + QLatin1String(Operation_Children[i]) +
                                        QStringLiteral(" belongs")
                                  : QString())};
        ++i;
    }
    // All sixteen names are distinct and the earlier ones matched in place, so the name at i
    // cannot be present; text() throws and names it.
    if (i < 16)
        c.text(op, Operation_Children[i]);   // names the first missing element

    // Ope_Protection_Enabled is only required to be present; its value is not checked.
    c.flag(op, "Ope_GoToBoot_Before");
    c.flag(op, "Ope_GoToApp_Before");
    const QString ip = c.text(op, "Ope_IP_Address");
    // An empty address is allowed, as the job writer leaves it empty.
    c.require(ip.isEmpty() || parseDottedIPv4(ip).has_value(), "Ope_IP_Address", ip, "empty or an IPv4 address");
    c.port(op, "Ope_Port");
    c.port(op, "Ope_Port_Sec");
    c.flag(op, "Ope_Erase_Memory");
    const uint32_t start = c.hex(op, "Ope_Start_Address");
    const QString memory = c.text(op, "Ope_Memory_Type");
    c.require(parseInt32(memory).has_value(), "Ope_Memory_Type", memory, "an integer");
    const QString bank = c.text(op, "Ope_Bank_Type");
    c.require(bank == QStringLiteral("1") || bank == QStringLiteral("2"), "Ope_Bank_Type", bank, "1 or 2");
    const QString readBack = c.flag(op, "Ope_Read_Back");
    c.flag(op, "Ope_Write_CSS");
    c.hex(op, "Ope_Address_CSS");
    c.hex(op, "Ope_Command_CSS");
    const QString goToApp = c.flag(op, "Ope_GoToApp_After");
    // Going back to the application before the last image would leave the rest unwritten.
    if ((goToApp == QStringLiteral("1")) != last)
        throw Refused{where + QStringLiteral("Ope_GoToApp_After must be 1 on the last operation only")};

    // Format errors are reported before file errors, since the file is examined only after every
    // value has passed.
    const QString fileName = c.text(op, "Ope_FileName");
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists())
        throw Refused{where + QStringLiteral("file ") + fileName + QStringLiteral(" is missing")};
    // A FIFO would block the open and a device would read without end: regular files only.
    const FileRead readable = checkRegularFile(fileName, std::numeric_limits<qint64>::max());
    QFile file(fileName);
    if (!readable.ok() || !file.open(QIODevice::ReadOnly))
        throw Refused{where + QStringLiteral("file ") + fileName + QStringLiteral(" cannot be read") +
                      (readable.ok() ? QString() : QStringLiteral(": ") + readable.reason)};
    const qint64 size = file.size();

    // The original text is kept for messages, so "0X5c000" is reported as written even though it
    // is compared as a number.
    const QString startText = c.text(op, "Ope_Start_Address");
    // Addresses are compared as numbers, so "0x05C000" matches the same image as "0x5C000". The
    // dereference needs the address constants to be valid 0x-prefixed hex.
    if (start == *parseHex(QLatin1String(Bank1_Start_Address))) {
        if (size != Bank1_Size)
            throw Refused{where + QStringLiteral("configuration image %1 holds %2 bytes, not %3")
                                      .arg(fileName).arg(size).arg(Bank1_Size)};
        banks.bank1 = fileName;
    } else if (start == *parseHex(QLatin1String(Bank2_Start_Address))) {
        if (size % Bank2_Record_Size != 0)
            throw Refused{where + QStringLiteral("access image %1 holds %2 bytes, not a multiple of %3")
                                      .arg(fileName).arg(size).arg(Bank2_Record_Size)};
        banks.bank2 = fileName;
    } else if (start == *parseHex(QLatin1String(Firmware_Start_Address))) {
        // Firmware has no fixed size; any non-empty file passes.
        if (size == 0)
            throw Refused{where + QStringLiteral("firmware image ") + fileName + QStringLiteral(" is empty")};
    } else {
        throw Refused{where + QStringLiteral("start address ") + startText + QStringLiteral(" names no known image")};
    }
    // For example: Operation 1: file /p/bin/bank1.bin, 2560 bytes, start address 0x68000,
    // read-back no. The two-argument arg fills %4 and %5 together.
    return QStringLiteral("Operation %1: file %2, %3 bytes, start address %4, read-back %5")
        .arg(number)
        .arg(fileName)
        .arg(size)
        .arg(startText, readBack == QStringLiteral("1") ? QStringLiteral("yes") : QStringLiteral("no"));
}

} // namespace

// The returned report has sound set only when every check passed. On a refusal, reason holds the
// first failure's message and operations is empty.
JobReport checkJob(const QString &jobPath)
{
    JobReport report;
    try {
        pugi::xml_document doc;
        const XmlLoad load = loadXmlFile(jobPath, doc);
        if (!load.ok())
            throw Refused{QStringLiteral("job file ") + load.describe(jobPath)};
        const pugi::xml_node root = documentRoot(doc);
        if (QLatin1String(root.name()) != QLatin1String("Ethernet_Update"))
            throw Refused{QStringLiteral("the job's root element is not Ethernet_Update")};
        // An empty prefix, because top-level messages name the element alone.
        const Checker c{QString()};
        const QString version = c.text(root, "Version");
        c.require(parseInt32(version).has_value(), "Version", version, "a number");
        c.text(root, "Title");
        report.device = c.text(root, "IP_Address_Dev");
        c.require(parseDottedIPv4(report.device).has_value(), "IP_Address_Dev", report.device, "an IPv4 address");
        c.port(root, "Application_Port");
        c.port(root, "Boot_Port");
        c.port(root, "Boot_Port_Sec");
        c.hex(root, "Address_Protection");
        const pugi::xml_node protections = root.child("Protections");
        if (!protections)
            throw Refused{QStringLiteral("element Protections is missing")};
        int protectionCount = 0;
        // Only Protection children are read and counted; other elements inside Protections are
        // ignored, and exactly two are required.
        for (pugi::xml_node p = protections.child("Protection"); p; p = p.next_sibling("Protection")) {
            const QString v = nodeText(p);
            c.require(parseHex(v).has_value(), "Protection", v, "a hexadecimal address (0x...)");
            ++protectionCount;
        }
        if (protectionCount != 2)
            throw Refused{QStringLiteral("Protections holds %1 Protection elements, not 2").arg(protectionCount)};
        const pugi::xml_node operations = root.child("Operations");
        if (!operations)
            throw Refused{QStringLiteral("element Operations is missing")};
        QList<pugi::xml_node> ops;
        // Any element other than Operation is refused. An empty Operations is allowed, and then
        // the bank check below is skipped.
        for (pugi::xml_node op = operations.first_child(); op; op = op.next_sibling()) {
            if (op.type() != pugi::node_element)
                continue;
            if (QLatin1String(op.name()) != QLatin1String("Operation"))
                throw Refused{QStringLiteral("unexpected element ") + QString::fromUtf8(op.name()) +
                              QStringLiteral(" in Operations")};
            ops << op;
        }
        BankFilesOfJob banks;
        for (int i = 0; i < ops.size(); ++i)
            report.operations << checkOperation(ops[i], i + 1, i == ops.size() - 1, banks);
        // Two images of different compiles make a device that reads records that are not there.
        if (!banks.bank1.isEmpty() || !banks.bank2.isEmpty()) {
            const QString bank1 = !banks.bank1.isEmpty() ? banks.bank1
                                                         : joinPath(QFileInfo(banks.bank2).absolutePath(), Bank1_File_Name);
            const QString bank2 = !banks.bank2.isEmpty() ? banks.bank2
                                                         : joinPath(QFileInfo(banks.bank1).absolutePath(), Bank2_File_Name);
            const QString problem = bankPairProblem(bank1, bank2);
            if (!problem.isEmpty())
                throw Refused{problem};
        }
        report.sound = true;
    } catch (const Refused &refused) {
        // Lines from operations that passed before the failure are dropped, so a refused job never
        // shows a partial plan.
        report.operations.clear();
        report.reason = refused.reason;
    }
    return report;
}

} // namespace rv318::flasher
