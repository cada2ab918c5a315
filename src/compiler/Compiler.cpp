/*
 * Turns three project XML files into two device images. Compile_All resets all state, then
 * Load_Comm_Settings fills Param_Record from the general settings file, Compile_BACnet_Access
 * fills BACnet_Access_Table from one section of the access file, and Load_DMX_Defaults fills 512
 * default bytes. Bank 1 is the 2048-byte settings record with its byte-sum checksum, followed by
 * those 512 bytes; bank 2 is the compiled access records back to back. The step order matters,
 * because the access step reads Master_Type and DMX_Out_Channels, which the settings step sets.
 * Write_Banks writes only after a compile that reached its end.
 */
#include "Compiler.h"

#include "BankFiles.h"

#include "comm/ParGenKeys.h"
#include "common/LittleEndian.h"
#include "common/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <optional>

namespace rv318 {

namespace {

// A project file that is there but cannot be used stops the compile; a missing one does not.
bool stopsCompile(const XmlLoad &load)
{
    return load.status == XmlLoad::Malformed || load.status == XmlLoad::Unreadable;
}

// The integer text of `key` under `root`; `fallback` when the element is missing, holds child
// elements or its text is not a signed 32-bit integer.
int32_t readKey(const pugi::xml_node &root, const char *key, int32_t fallback)
{
    const std::optional<QString> text = leafText(root.child(key));
    return text ? toIntOr(*text, fallback) : fallback;
}

// Indexed by the serial baud setting: index 3, the default, gives 9600 and index 8 gives 76800.
// Load_Comm_Settings uses 9600 for any index outside 0..8.
constexpr uint32_t Baud_Rates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 76800};

// Writes the record's fields in image order and sums every byte written.
class RecordWriter {
public:
    // Starts at `p` with a zero sum. The caller must leave room for every byte written, because no
    // bound is checked here.
    explicit RecordWriter(uint8_t *p) : p_(p) {}
    void u8(uint8_t v)
    {
        *p_++ = v;
        sum_ += v;
    }
    // Low byte first: u16(0x1234) stores 0x34 then 0x12 and adds 0x34 + 0x12 = 0x46 to the sum.
    void u16(uint16_t v)
    {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v)
    {
        // The low half is written first, so the four bytes land in little-endian order.
        u16(uint16_t(v));
        u16(uint16_t(v >> 16));
    }
    template <size_t N> void u8(const std::array<uint8_t, N> &a)
    {
        for (uint8_t v : a)
            u8(v);
    }
    template <size_t N> void u16(const std::array<uint16_t, N> &a)
    {
        for (uint16_t v : a)
            u16(v);
    }
    template <size_t N> void u32(const std::array<uint32_t, N> &a)
    {
        for (uint32_t v : a)
            u32(v);
    }
    uint32_t sum() const { return sum_; }
    uint8_t *position() const { return p_; }

private:
    uint8_t *p_;
    // A 32-bit sum cannot wrap over one record: 2044 bytes of at most 255 each sum to at most
    // 521220.
    uint32_t sum_ = 0;
};

} // namespace

// Both images are zero-filled at full size up front, so the serialisers write into fixed storage.
// Bank 2 has room for BACnet_Access_Max_Records records.
Compiler::Compiler()
    : Bank1_Image(Bank1_Size, 0), Bank2_Image(size_t(BACnet_Access_Max_Records) * BACnet_Access_Record_Size, 0)
{
    // Gives the access table its reset records before any compile has run.
    Reset_BACnet_Access();
}

CompileResult Compiler::Compile_Project(const ProjectFiles &files)
{
    // Copies the three paths out of ProjectFiles, so the compile itself depends only on
    // CompilePaths.
    return Compile_All(CompilePaths{files.ParGen_Path, files.BACnet_Master_Access_Path, files.DMX_Default_Values_Path});
}

CompileResult Compiler::Compile_All(const CompilePaths &paths)
{
    CompileResult r;
    // The flag and both lengths are cleared first. A compile that stops part way therefore leaves
    // bank1Bytes and bank2Bytes empty and makes Write_Banks refuse.
    compiled_ = false;
    Bank1_Length = 0;
    Bank2_Length = 0;

    // All three stores go back to reset values, so nothing from a previous compile survives into
    // this one.
    Reset_Param_Record();
    Reset_BACnet_Access();
    Clear_DMX_Defaults();

    // Records which file stopped the compile and its load status. bankType is whatever Master_Type
    // the steps reached, which is 0 when the settings file itself failed.
    auto stop = [&](const QString &path, const XmlLoad &load) {
        r.ok = false;
        r.bankType = Master_Type;
        r.malformedFile = path;
        r.load = load;
        return r;
    };
    // The settings file goes first: the access step picks its section from DMX_Out_Channels and
    // compiles records with Master_Type, and both are set here.
    XmlLoad load = Load_Comm_Settings(paths.ParGen_Path);
    if (stopsCompile(load))
        return stop(paths.ParGen_Path, load);
    // A missing access file does not stop the compile. notes collects one line per entry or item
    // that did not fit.
    load = Compile_BACnet_Access(paths.BACnet_Master_Access_Path, &r.notes);
    if (stopsCompile(load))
        return stop(paths.BACnet_Master_Access_Path, load);
    load = Load_DMX_Defaults(paths.DMX_Default_Values_Path);
    if (stopsCompile(load))
        return stop(paths.DMX_Default_Values_Path, load);

    // The record fills bytes 0..2047 and returns 2048. The DMX defaults are appended from there
    // and end at 2560, which is the whole of Bank1_Image.
    Bank1_Length = Serialize_Param_Record(0, Bank1_Image.data(), int(Bank1_Image.size()));
    Bank1_Length = Append_DMX_Defaults(Bank1_Length, Bank1_Image.data(), int(Bank1_Image.size()));
    // Bank 2 starts at offset 0, so its length is the record count times
    // BACnet_Access_Record_Size.
    Bank2_Length = Serialize_Bank2(0);
    compiled_ = true;

    r.ok = true;
    r.bankType = Master_Type;
    r.recordCount = int(Param_Record.BACnet_Access_Count);
    r.bank1Length = Bank1_Length;
    r.bank2Length = Bank2_Length;
    return r;
}

WriteResult Compiler::Write_Banks(const QString &confPath) const
{
    WriteResult w;
    // Built before the checks, so each failure can name the folder or file it concerns.
    const QString binDir = joinPath(confPath, QStringLiteral("bin"));
    // Checked before the folder. A failed or absent compile therefore reports the bank 1 file even
    // when no folder was given.
    if (!compiled_) {
        w.failedFile = joinPath(binDir, Bank1_File_Name);
        w.reason = QStringLiteral("no compiled images to write");
        return w;
    }
    if (confPath.isEmpty()) {
        w.failedFile = binDir;
        w.reason = QStringLiteral("no configuration folder");
        return w;
    }
    const QFileInfo binInfo(binDir);
    // A plain file named bin would make both bank writes fail, so it is reported here instead.
    if (binInfo.exists() && !binInfo.isDir()) {
        w.failedFile = binDir;
        w.reason = QStringLiteral("exists and is not a folder");
        return w;
    }
    // mkpath also creates a missing configuration folder above bin.
    if (!binInfo.exists() && !QDir().mkpath(binDir)) {
        w.failedFile = binDir;
        w.reason = QStringLiteral("the folder cannot be created");
        return w;
    }
    // Both banks go through writeBankPair, and its failed file and reason are passed on unchanged.
    const BankPairWrite pair = writeBankPair(binDir, bank1Bytes(), bank2Bytes());
    w.ok = pair.ok;
    w.failedFile = pair.failedFile;
    w.reason = pair.reason;
    return w;
}

XmlLoad Compiler::loadProjectFile(const QString &path, pugi::xml_document &doc)
{
    // Each step's document is a local and is gone before the next step loads. This keeps the
    // shared buffer from being refilled under a live document.
    return loadXmlFile(path, doc, &xmlBuffer_);
}

// Assigning a value-initialised ParamRecord restores every field's reset value at once.
void Compiler::Reset_Param_Record() { Param_Record = ParamRecord{}; }

XmlLoad Compiler::Load_Comm_Settings(const QString &parGenPath)
{
    ParamRecord &p = Param_Record;
    // These presets are set before the file is read, so they hold even when the settings file is
    // missing. The master-type flag bit below is OR-ed on top of them.
    p.Function_Flags = {0x00, 0x00, 0x10, 0x00};
    p.Fixed_52 = 10000;
    p.DMX_Defaults_Address = DMX_Defaults_Device_Address;
    Master_Type = 0;

    pugi::xml_document doc;
    const XmlLoad load = loadProjectFile(parGenPath, doc);
    // On a missing or damaged file, only the presets above and the reset record remain, and
    // Master_Type stays 0.
    if (!load.ok())
        return load;
    const pugi::xml_node root = documentRoot(doc);

    // Type 0 sets bit 0x04 of flag byte 0, type 1 sets bit 0x20 of byte 1, and type 2 sets bit
    // 0x02 of byte 1. Any other value sets no bit but is still kept as Master_Type.
    const int32_t t = readKey(root, pargen_key::BACnet_Master_Type, 0);
    if (t == 0)
        p.Function_Flags[0] |= 0x04;
    else if (t == 1)
        p.Function_Flags[1] |= 0x20;
    else if (t == 2)
        p.Function_Flags[1] |= 0x02;
    Master_Type = t;

    static const char *const ipKeys[] = {pargen_key::BACnet_Master_IP1, pargen_key::BACnet_Master_IP2,
                                         pargen_key::BACnet_Master_IP3, pargen_key::BACnet_Master_IP4};
    static const char *const smKeys[] = {pargen_key::BACnet_Master_SM1, pargen_key::BACnet_Master_SM2,
                                         pargen_key::BACnet_Master_SM3, pargen_key::BACnet_Master_SM4};
    static const char *const gatKeys[] = {pargen_key::BACnet_Master_GAT1, pargen_key::BACnet_Master_GAT2,
                                          pargen_key::BACnet_Master_GAT3, pargen_key::BACnet_Master_GAT4};
    static const int32_t ipDefaults[] = {192, 168, 0, 10};
    static const int32_t smDefaults[] = {255, 255, 255, 0};
    static const int32_t gatDefaults[] = {192, 168, 0, 1};
    // Each octet is cut to 8 bits, so an entry of 300 is stored as 44.
    for (int i = 0; i < 4; ++i) {
        p.BACnet_IP_Address[i] = uint8_t(readKey(root, ipKeys[i], ipDefaults[i]));
        p.BACnet_Subnet_Mask[i] = uint8_t(readKey(root, smKeys[i], smDefaults[i]));
        p.BACnet_Gateway[i] = uint8_t(readKey(root, gatKeys[i], gatDefaults[i]));
    }
    // The gateway read above is replaced by all 255 unless the enable key is present with text
    // other than "0".
    const std::optional<QString> enGat = leafText(root.child(pargen_key::BACnet_Master_EN_GAT));
    if (!enGat || *enGat == u"0")
        p.BACnet_Gateway = {255, 255, 255, 255};

    // 47808 is used when the key is missing. The cast keeps the low 16 bits, so 70000 becomes
    // 4464.
    p.BACnet_UDP_Port = uint16_t(readKey(root, pargen_key::BACnet_Master_Port, 47808));

    // Type 0 reads the IP device name key and any other type reads the serial one. "devicename1"
    // is used when that key has no text.
    QString name = QStringLiteral("devicename1");
    const std::optional<QString> nameText = leafText(
        root.child(t == 0 ? pargen_key::BACnet_Master_IP_Device_Name : pargen_key::BACnet_Master_Ser_Device_Name));
    if (nameText)
        name = *nameText;
    // Clearing first and copying at most 15 characters keeps byte 15 at 0, so the name is always
    // terminated. Each character contributes only its low byte.
    p.BACnet_Device_Name.fill(0);
    const qsizetype nameLength = std::min<qsizetype>(name.size(), 15);
    for (qsizetype i = 0; i < nameLength; ++i)
        p.BACnet_Device_Name[size_t(i)] = lowByte(name.at(i));

    // Only type 0 takes the IP instance and polling timeout; other types keep the reset value 0
    // for both.
    if (t == 0) {
        p.BACnet_IP_Device_Instance = uint32_t(readKey(root, pargen_key::BACnet_Master_Dev_Instance, 0));
        p.BACnet_Polling_Timeout = uint32_t(readKey(root, pargen_key::BACnet_Master_TimeOut_Polling, 2000));
    }

    const int32_t baudIndex = readKey(root, pargen_key::BACnet_Master_Ser_Baud, 3);
    const uint32_t baud = baudIndex >= 0 && baudIndex <= 8 ? Baud_Rates[baudIndex] : 9600;
    p.BACnet_Ser_Baud = baud;
    p.Line_Baud[0] = baud;

    const int32_t parity = readKey(root, pargen_key::BACnet_Master_Ser_Par, 0);
    p.BACnet_Ser_Parity = uint16_t(parity);
    p.Line_Parity[0] = uint8_t(parity);
    p.Line_Aux[0] = 0;
    p.Line_Data_Bits[0] = 8;

    // Only non-zero types take the MS/TP MAC address and device instance. Max master is read for
    // every type.
    if (t != 0) {
        p.BACnet_MSTP_MAC_Address = uint8_t(readKey(root, pargen_key::BACnet_Master_Ser_MAC_Address, 0));
        p.BACnet_MSTP_Device_Instance =
            uint32_t(readKey(root, pargen_key::BACnet_Master_Ser_Dev_Instance, 0));
    }
    p.BACnet_MSTP_Max_Master = uint8_t(readKey(root, pargen_key::BACnet_Master_Ser_Max_Master, 0));

    // Direction 0 makes the channels input channels and anything else makes them output. The count
    // is cast to 16 bits and is not held to 512 here. When DMX_Out_Channels ends up 0, the access
    // step compiles the write section.
    const int32_t direction = readKey(root, pargen_key::DMX_DMX, 1);
    const int32_t channels = readKey(root, pargen_key::DMX_Num_Channels, 512);
    if (direction == 0) {
        p.DMX_In_Channels = uint16_t(channels);
        p.DMX_Out_Channels = 0;
    } else {
        p.DMX_In_Channels = 0;
        p.DMX_Out_Channels = uint16_t(channels);
    }
    return load;
}

// Every slot, used or not, gets the same reset record.
void Compiler::Reset_BACnet_Access() { BACnet_Access_Table.fill(resetAccessRecord()); }

XmlLoad Compiler::Compile_BACnet_Access(const QString &accessPath, QStringList *notes)
{
    // Set before the load, so the table address is in the record and the count is 0 even when the
    // access file is missing.
    Param_Record.BACnet_Table_Address = BACnet_Table_Device_Address;
    Param_Record.BACnet_Access_Count = 0;
    // Example: direction 0 in the settings file gives DMX_Out_Channels 0 and the "BACnet_Write"
    // section. Direction 1 with 512 channels gives "BACnet_Read".
    const bool write = Param_Record.DMX_Out_Channels == 0;
    const char *sectionName = write ? "BACnet_Write" : "BACnet_Read";

    pugi::xml_document doc;
    const XmlLoad load = loadProjectFile(accessPath, doc);
    if (!load.ok())
        return load;
    // A missing section yields a null node, so the loop below runs zero times and the count stays
    // 0.
    const pugi::xml_node section = documentRoot(doc).child(sectionName);

    // index is the next table slot and becomes the compiled count. kept counts enabled entries,
    // even past the table's end. entry is the 1-based position among element rows, skipped ones
    // included, and is used in the notes.
    int index = 0;
    int kept = 0;
    int entry = 0;
    for (pugi::xml_node row = section.first_child(); row; row = row.next_sibling()) {
        // Comments and text between rows are not entries and do not advance the entry number.
        if (row.type() != pugi::node_element)
            continue;
        ++entry;
        const bool skipped = accessEntrySkipped(row);
        if (!skipped)
            ++kept;
        // Past BACnet_Access_Max_Records the loop keeps running only so that kept counts every
        // enabled entry for the note below.
        if (skipped || index >= BACnet_Access_Max_Records)
            continue;
        int items = 0;
        // items receives how many destination address items the row held. More than
        // BACnet_Dest_Address_Size means the extra ones were left out.
        compileAccessRecord(row, write, Master_Type, BACnet_Access_Table[size_t(index)], &items);
        if (notes && items > BACnet_Dest_Address_Size)
            *notes << QStringLiteral("%1 entry %2: only the first %3 of %4 destination address "
                                     "items were compiled")
                          .arg(QString::fromLatin1(sectionName))
                          .arg(entry)
                          .arg(BACnet_Dest_Address_Size)
                          .arg(items);
        ++index;
    }
    if (notes && kept > BACnet_Access_Max_Records)
        *notes << QStringLiteral("%1: only the first %2 of %3 enabled entries were compiled")
                      .arg(QString::fromLatin1(sectionName))
                      .arg(BACnet_Access_Max_Records)
                      .arg(kept);
    Param_Record.BACnet_Access_Count = uint32_t(index);
    return load;
}

int Compiler::Serialize_Bank2(int offset)
{
    // The cap keeps a count set by any other caller from reading past the table.
    const int count = int(std::min<uint32_t>(Param_Record.BACnet_Access_Count,
                                             uint32_t(BACnet_Access_Max_Records)));
    // When the records would not fit from offset, nothing is copied and offset comes back
    // unchanged.
    if (offset < 0 || offset + count * BACnet_Access_Record_Size > int(Bank2_Image.size()))
        return offset;
    for (int i = 0; i < count; ++i) {
        const BACnet_Access_Record &rec = BACnet_Access_Table[size_t(i)];
        // Records go back to back: record i starts at offset + i * BACnet_Access_Record_Size.
        std::copy(rec.begin(), rec.end(), Bank2_Image.begin() + offset);
        offset += BACnet_Access_Record_Size;
    }
    return offset;
}

int Compiler::Serialize_Param_Record(int pos, uint8_t *buffer, int capacity) const
{
    // Needs 2048 free bytes from pos. A null buffer, a negative pos or less room returns pos
    // untouched.
    if (!buffer || pos < 0 || capacity - pos < Bank1_Record_Size)
        return pos;
    const ParamRecord &p = Param_Record;
    // Fields are written strictly in image order, and ParamRecord's offsets say where each one
    // lands. Reordering or dropping a line shifts every later field and trips the assert below.
    RecordWriter w(buffer + pos);
    // Example: 125000 is 0x0001E848, written as 48 E8 01 00, which adds 0x48 + 0xE8 + 0x01 = 305
    // to the sum.
    w.u32(p.Fixed_0);
    w.u32(p.Reserved_4);
    w.u32(p.BACnet_Ser_Baud);
    w.u16(p.BACnet_Ser_Data_Bits);
    w.u16(p.BACnet_Ser_Parity);
    w.u32(p.Reserved_20);
    w.u8(p.BACnet_IP_Address);
    w.u8(p.BACnet_Subnet_Mask);
    w.u8(p.BACnet_Gateway);
    w.u16(p.Fixed_52);
    w.u16(p.Fixed_54);
    w.u16(p.Fixed_56);
    w.u16(p.BACnet_UDP_Port);
    w.u32(p.Fixed_60);
    w.u16(p.Fixed_64);
    w.u16(p.Reserved_66);
    w.u32(p.Reserved_68);
    w.u8(p.BACnet_Device_Name);
    w.u8(p.Function_Flags);
    w.u8(p.Reserved_100);
    w.u16(p.Reserved_104);
    w.u32(p.Reserved_108);
    w.u8(p.Reserved_128);
    w.u32(p.Reserved_132);
    w.u32(p.BACnet_Table_Address);
    w.u8(p.BACnet_MSTP_MAC_Address);
    w.u8(p.BACnet_MSTP_Max_Master);
    w.u8(p.Reserved_258);
    w.u32(p.BACnet_Access_Count);
    w.u32(p.BACnet_Polling_Timeout);
    w.u16(p.Reserved_268);
    w.u32(p.Reserved_272);
    w.u32(p.BACnet_MSTP_Device_Instance);
    w.u32(p.BACnet_IP_Device_Instance);
    w.u32(p.Reserved_308);
    w.u8(p.Reserved_388);
    w.u32(p.Line_Baud);
    w.u8(p.Line_Parity);
    w.u8(p.Line_Aux);
    w.u8(p.Line_Data_Bits);
    w.u32(p.Reserved_444);
    w.u16(p.Fixed_460);
    w.u16(p.Reserved_462);
    w.u16(p.Fixed_468);
    w.u16(p.Fixed_470);
    w.u16(p.Fixed_472);
    w.u16(p.Reserved_474);
    w.u16(p.DMX_In_Channels);
    w.u16(p.DMX_Out_Channels);
    w.u32(p.DMX_Defaults_Address);
    w.u32(p.Reserved_484);
    w.u8(p.Reserved_492);
    w.u32(p.Reserved_524);
    w.u8(p.Reserved_532);
    w.u32(p.Reserved_1044);
    w.u8(p.Reserved_1084);
    w.u32(p.Reserved_1096);
    w.u16(p.Reserved_1144);
    w.u32(p.Reserved_1148);
    w.u8(p.Reserved_1808);
    w.u32(p.Reserved_1844);
    w.u8(p.Reserved_1856);
    w.u32(p.Reserved_1888);
    w.u32(p.Fixed_1896);
    w.u32(p.Fixed_1900);
    // The two zero words fill image offsets 1904..1911 and add nothing to the sum.
    w.u32(0); // the gap between the record's last fields
    w.u32(0);
    w.u8(p.Reserved_1912);
    w.u32(p.Reserved_2040);
    // After the last field the writer must stand at offset 2044, so the checksum bytes themselves
    // are not summed.
    Q_ASSERT(w.position() == buffer + pos + Bank1_Checksum_Offset);
    // The checksum is the plain sum of bytes 0..2043, stored little-endian in bytes 2044..2047.
    storeLE32(buffer + pos + Bank1_Checksum_Offset, w.sum());
    return pos + Bank1_Record_Size;
}

int Compiler::Append_DMX_Defaults(int pos, uint8_t *buffer, int capacity) const
{
    const int size = int(DMX_Default_Bytes.size());
    // As with the record, nothing is copied when the 512 bytes would not fit, and pos comes back
    // unchanged.
    if (!buffer || pos < 0 || capacity - pos < size)
        return pos;
    std::copy(DMX_Default_Bytes.begin(), DMX_Default_Bytes.end(), buffer + pos);
    return pos + size;
}

void Compiler::Clear_DMX_Defaults() { DMX_Default_Bytes.fill(0); }

XmlLoad Compiler::Load_DMX_Defaults(const QString &dmxPath)
{
    pugi::xml_document doc;
    const XmlLoad load = loadProjectFile(dmxPath, doc);
    if (!load.ok())
        return load;
    size_t i = 0;
    // Child nodes are taken by position, whatever their names, and at most 512 are read. Slots
    // past the last child keep the 0 that Clear_DMX_Defaults gave them.
    for (pugi::xml_node n = documentRoot(doc).first_child(); n && i < DMX_Default_Bytes.size();
         n = n.next_sibling(), ++i)
    {
        // Digits are ASCII: the value is read from the attribute's UTF-8 bytes.
        const std::optional<int32_t> v = parseInt32(n.attribute("Default_Value").value());
        // A missing or non-numeric attribute gives 0. Numbers are cut to 8 bits, so 300 gives 44
        // and -1 gives 255.
        DMX_Default_Bytes[i] = uint8_t(v ? *v : 0);
    }
    return load;
}

QByteArray Compiler::bank1Bytes() const
{
    // The length is 0 before the first good compile or after a failed one, so an empty array comes
    // back.
    return QByteArray(reinterpret_cast<const char *>(Bank1_Image.data()), Bank1_Length);
}

QByteArray Compiler::bank2Bytes() const
{
    return QByteArray(reinterpret_cast<const char *>(Bank2_Image.data()), Bank2_Length);
}

} // namespace rv318
