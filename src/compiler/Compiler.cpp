#include "Compiler.h"

namespace rv318 {

BACnet_Access_Record resetAccessRecord()
{
    BACnet_Access_Record r{};
    r[AccessRec::Scale + 2] = 0x80;
    r[AccessRec::Scale + 3] = 0x3F;
    return r;
}

Compiler::Compiler() : Bank1_Image(Bank_Capacity, 0), Bank2_Image(Bank_Capacity, 0)
{
    BACnet_Access_Table.fill(resetAccessRecord());
}

CompileResult Compiler::Compile_Project(const ProjectFiles &files)
{
    return Compile_Project(CompilePaths{files.ParGen_Path, files.BACnet_Master_Access_Path,
                                        files.DMX_Default_Values_Path});
}

CompileResult Compiler::Compile_Project(const QString &parGenPath, const QString &accessPath,
                                        const QString &dmxPath)
{
    return Compile_Project(CompilePaths{parGenPath, accessPath, dmxPath});
}

CompileResult Compiler::Compile_Project(const CompilePaths &paths) { return Compile_All(paths); }

CompileResult Compiler::Compile_All(const CompilePaths &)
{
    CompileResult r;
    return r;
}

WriteResult Compiler::Write_Banks(const QString &) const { return WriteResult{}; }

void Compiler::Reset_Param_Record() { Param_Record = ParamRecord{}; }
XmlLoad Compiler::Load_Comm_Settings(const QString &) { return {}; }
void Compiler::Reset_BACnet_Access() { BACnet_Access_Table.fill(resetAccessRecord()); }
XmlLoad Compiler::Compile_BACnet_Access(const QString &, QStringList *) { return {}; }
int Compiler::Serialize_Bank2(int offset) { return offset; }
int Compiler::Serialize_Param_Record(int pos, uint8_t *, int) const { return pos; }
int Compiler::Append_DMX_Defaults(int pos, uint8_t *, int) const { return pos; }
void Compiler::Clear_DMX_Defaults() { DMX_Default_Bytes.fill(0); }
XmlLoad Compiler::Load_DMX_Defaults(const QString &) { return {}; }
QByteArray Compiler::bank1Bytes() const { return {}; }
QByteArray Compiler::bank2Bytes() const { return {}; }
uint32_t Parse_Slave_Address(const QString &) { return 0; }

} // namespace rv318
