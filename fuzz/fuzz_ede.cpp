// EDE files: the parser on any bytes, and every object it keeps appended into the access tables,
// which must never place a row outside them.

#include "FuzzSupport.h"

#include "bacnet/AccessTables.h"
#include "bacnet/EdeFile.h"
#include "bacnet/EdeImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace rv318;
    const EdeLoad load = parseEde(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const TBACnet_Var &v : load.List_EDE_Var) {
        RV318_FUZZ_CHECK(v.begin <= v.end && v.end <= uint32_t(v.bytes.size()), "object text outside its buffer");
        for (int k = 1; k <= EDE_Column_Count; ++k)
            (void)v.column(k);
    }
    AccessTables tables;
    const EdeAppend added = appendEdeObjects(load.List_EDE_Var, QStringLiteral("192.168.0.15"), tables, 0);
    (void)added;
    return 0;
}
