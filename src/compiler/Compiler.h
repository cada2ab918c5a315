#pragma once
// The configuration compiler: project files in, bank 1 and bank 2 images out, byte for byte.

#include "common/Globals.h"
#include "bacnet/Bank2.h"
#include "common/XmlFile.h"
#include "compiler/ParamRecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace rv318 {

// The three project files one compile reads.
struct CompilePaths {
    QString ParGen_Path;
    QString BACnet_Master_Access_Path;
    QString DMX_Default_Values_Path;
};

struct CompileResult {
    bool ok = false;              // false only when a project file could not be read
    int bankType = 0;             // Master_Type; 0..2 are valid
    int recordCount = 0;          // BACnet_Access_Count
    int bank1Length = 0;
    int bank2Length = 0;
    QString malformedFile;        // the project file that stopped the compile
    XmlLoad load;                 // where it broke (load.describe(malformedFile) for messages)
    QStringList notes;            // parts of a hand-edited file left out, one line each
    bool bankTypeValid() const { return bankType >= 0 && bankType <= 2; }
    QString errorText() const { return load.describe(malformedFile); }
};

struct WriteResult {
    bool ok = false;
    QString failedFile;           // the file or folder that could not be written
    QString reason;
};

class Compiler {
public:
    Compiler();

    ParamRecord Param_Record;
    std::array<BACnet_Access_Record, BACnet_Access_Max_Records> BACnet_Access_Table;
    std::array<uint8_t, 512> DMX_Default_Bytes{};
    int32_t Master_Type = 0;
    std::vector<uint8_t> Bank1_Image;   // Bank1_Size bytes; Bank1_Length of them in use
    int Bank1_Length = 0;
    std::vector<uint8_t> Bank2_Image;   // room for every record; Bank2_Length bytes in use
    int Bank2_Length = 0;

    // Compile_All, then the bank type (= Master_Type) in the result. Never throws: a project
    // file that exists but cannot be read or parsed stops the compile, both lengths become 0
    // and Write_Banks refuses until the next good compile.
    CompileResult Compile_Project(const ProjectFiles &files);
    CompileResult Compile_All(const CompilePaths &paths);

    // Creates <confPath>/bin when missing and writes bank1.bin and bank2.bin atomically.
    WriteResult Write_Banks(const QString &confPath) const;

    // The steps of Compile_All, public for tests and tools.
    void Reset_Param_Record();
    XmlLoad Load_Comm_Settings(const QString &parGenPath);
    void Reset_BACnet_Access();
    // Compiles one section of the access file; lines about left-out parts go to `notes`.
    XmlLoad Compile_BACnet_Access(const QString &accessPath, QStringList *notes = nullptr);
    int Serialize_Bank2(int offset);
    // Writes the record, the gap and the checksum from `pos`; returns pos + 2048. Writes
    // nothing (and returns pos) when the buffer is too small.
    int Serialize_Param_Record(int pos, uint8_t *buffer, int capacity) const;
    int Append_DMX_Defaults(int pos, uint8_t *buffer, int capacity) const;
    void Clear_DMX_Defaults();
    XmlLoad Load_DMX_Defaults(const QString &dmxPath);

    // Loads one project file the way the compile does: read into the compile's one buffer and
    // parsed in place. `doc` must not outlive the next load.
    XmlLoad loadProjectFile(const QString &path, pugi::xml_document &doc);

    // The used bytes of each image.
    QByteArray bank1Bytes() const;
    QByteArray bank2Bytes() const;
    bool hasImages() const { return compiled_; }

private:
    bool compiled_ = false;
    // The project files are read into this one buffer, so a compile allocates no fresh pages.
    std::vector<char> xmlBuffer_;
};

} // namespace rv318
